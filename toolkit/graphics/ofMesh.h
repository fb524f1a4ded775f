#pragma once
// A mesh: vertices, one colour per vertex, and an index list. In lines mode the indices
// are read in pairs, each pair one segment; without indices consecutive vertices pair up.
//
// The index list changes only through addIndex and clear, so the mesh always knows its
// largest index and a draw checks it against the vertex count without reading the list.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ofColor.h"
#include "ofGraphicsTypes.h"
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
        indices.clear();
        indexEnd = 0;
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

    void addIndex(ofIndexType i) {
        indices.push_back(i);
        if (size_t(i) >= indexEnd) indexEnd = size_t(i) + 1;
    }
    size_t getNumIndices() const { return indices.size(); }
    const std::vector<ofIndexType>& getIndices() const { return indices; }
    // Room for this many indices before the array next grows, backed by memory at once.
    void reserveIndices(size_t count);

    void enableColors() { useColors = true; }
    void disableColors() { useColors = false; }
    void enableIndices() { useIndices = true; }
    void disableIndices() { useIndices = false; }
    // The mesh holds no normals, so none is ever drawn; there is nothing to switch off.
    void disableNormals() {}
    bool hasIndices() const { return !indices.empty(); }

    // Draws through the current renderer, filled: one draw call from the mesh's own lists,
    // with the colours when the colour switch is on and there is one colour per vertex,
    // with all the indices when the index switch is on and there are any. A colour list
    // of another length is left out, and a mesh with an index beyond its vertices is not
    // drawn; either is logged once, at the first draw that meets it.
    void drawFaces() const;

    // Writes the mesh as ASCII PLY: the vertices with their colours, and the index list in
    // pairs as edges, whatever the mode. A relative name resolves inside the data folder.
    // The binary form is not written: asked for it, the save logs an error and leaves
    // the file as it was. A file left unwritten (read-only, a folder that can't be
    // written, a failed write) is told in one error line with the reason.
    void save(const std::string& path, bool useBinary = false) const;

private:
    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> vertices;
    std::vector<ofFloatColor> colors;
    std::vector<ofIndexType> indices;
    size_t indexEnd = 0;  // one past the largest index, 0 without indices
    // The vertex, colour and index-end counts of the fault that the last draw logged;
    // all 0 after a draw without one.
    mutable std::array<size_t, 3> loggedDrawFault{};
    bool useColors = true;
    bool useIndices = true;
};
