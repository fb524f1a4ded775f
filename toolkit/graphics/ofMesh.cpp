#include "ofMesh.h"

#include "ofRenderer.h"

void ofMesh::drawFaces() const {
    if (vertices.empty()) return;
    const ofFloatColor* colorArray = (useColors && !colors.empty()) ? colors.data() : nullptr;
    const ofIndexType* indexArray = (useIndices && !indices.empty()) ? indices.data() : nullptr;
    size_t numIndices = indexArray ? indices.size() : 0;
    ofGetCurrentRenderer().draw(mode, vertices.data(), vertices.size(), colorArray, indexArray, numIndices);
}
