#include "ofMesh.h"

#include "ofLog.h"
#include "ofRenderer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void ofMesh::reserveIndices(size_t count) {
    if (count <= indices.capacity()) return;
    indices.reserve(count);
    // A large array is fresh memory from the system, which would otherwise arrive one
    // page fault at a time as the indices are written; one call has it all mapped. Where
    // the system can't (before Linux 5.14), the pages simply come as they are written.
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (uintptr_t(indices.data()) + page - 1) & ~(page - 1);
    const uintptr_t end = uintptr_t(indices.data() + count) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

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
