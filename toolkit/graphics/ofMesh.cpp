#include "ofMesh.h"

#include "ofLog.h"
#include "ofRenderer.h"

void ofMesh::drawFaces() const {
    if (vertices.empty()) return;
    const size_t numVertices = vertices.size();
    const bool withIndices = useIndices && !indices.empty();
    const bool indicesFit = !withIndices || indexEnd <= numVertices;
    const bool colorsFit = !useColors || colors.empty() || colors.size() == numVertices;

    // Logged once for each new fault, not at every frame that draws the mesh.
    const std::array<size_t, 3> fault =
        indicesFit && colorsFit ? std::array<size_t, 3>{} : std::array<size_t, 3>{numVertices, colors.size(), indexEnd};
    const bool newFault = fault != loggedDrawFault;
    loggedDrawFault = fault;
    if (!indicesFit) {
        if (newFault)
            ofLogError("ofMesh") << "drawFaces(): index " << indexEnd - 1 << " is beyond the " << numVertices
                                 << " vertices, the mesh is not drawn";
        return;
    }
    if (!colorsFit && newFault)
        ofLogWarning("ofMesh") << "drawFaces(): " << colors.size() << " colours for " << numVertices
                               << " vertices, drawn without colours";

    const ofFloatColor* colorArray = useColors && colorsFit && !colors.empty() ? colors.data() : nullptr;
    const ofIndexType* indexArray = withIndices ? indices.data() : nullptr;
    ofGetCurrentRenderer().draw(mode, vertices.data(), numVertices, colorArray, indexArray,
                                withIndices ? indices.size() : 0);
}
