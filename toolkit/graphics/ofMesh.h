#pragma once
// A mesh: vertices, one colour per vertex, optional normals and texture coordinates,
// and an index list. In lines mode the indices are read in pairs, each pair one
// segment; without indices consecutive vertices pair up.

#include <cstdint>
#include <string>
#include <vector>

#include "ofColor.h"
#include "ofGraphicsTypes.h"
#include "ofVec2f.h"
#include "ofVec3f.h"

class ofMesh {
public:
    ofMesh() = default;

    void setMode(ofPrimitiveMode m) { mode = m; }
    ofPrimitiveMode getMode() const { return mode; }

    // Empties every list; the mode and the switches stay.
    void clear() {
        vertices.clear();
        colors.clear();
        normals.clear();
        texCoords.clear();
        indices.clear();
    }

    void addVertex(const ofVec3f& v) { vertices.push_back(v); }
    // Erases the vertex only; the other lists are left as they are.
    void removeVertex(ofIndexType index) { vertices.erase(vertices.begin() + index); }
    ofVec3f getVertex(ofIndexType i) const { return vertices[i]; }
    size_t getNumVertices() const { return vertices.size(); }
    std::vector<ofVec3f>& getVertices() { return vertices; }
    const std::vector<ofVec3f>& getVertices() const { return vertices; }

    void addColor(const ofFloatColor& c) { colors.push_back(c); }
    size_t getNumColors() const { return colors.size(); }
    std::vector<ofFloatColor>& getColors() { return colors; }
    const std::vector<ofFloatColor>& getColors() const { return colors; }

    void addNormal(const ofVec3f& n) { normals.push_back(n); }
    void addTexCoord(const ofVec2f& t) { texCoords.push_back(t); }

    void addIndex(ofIndexType i) { indices.push_back(i); }
    size_t getNumIndices() const { return indices.size(); }
    std::vector<ofIndexType>& getIndices() { return indices; }
    const std::vector<ofIndexType>& getIndices() const { return indices; }

    void enableColors() { useColors = true; }
    void enableIndices() { useIndices = true; }
    void disableNormals() { useNormals = false; }
    bool hasIndices() const { return !indices.empty(); }

    // Draws through the current renderer, filled.
    void drawFaces() const;

    // Writes the mesh as PLY; a relative name resolves inside the data folder.
    void save(const std::string& path, bool useBinary = false) const;

private:
    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> vertices;
    std::vector<ofFloatColor> colors;
    std::vector<ofVec3f> normals;
    std::vector<ofVec2f> texCoords;
    std::vector<ofIndexType> indices;
    bool useColors = true;
    bool useIndices = true;
    bool useNormals = true;
};
