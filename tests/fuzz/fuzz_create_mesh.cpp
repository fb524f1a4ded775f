// The sculpture build over small arbitrary pictures, target colours and distances. The
// mesh must hold one colour per vertex, and its index pairs must be exactly those an
// all-pairs join finds: each (i, j) with i < j, in order of i then j, within the
// distance. The join takes another path when each joined pair's distance is logged,
// so both the shown and the hidden notice level are tried.
//
// Input: width, height, channel layout, two distance bytes, a flags byte, the target
// colour (r, g, b, a), then the pixels (repeated when the input is short).

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllPairsJoin.h"
#include "FuzzSupport.h"
#include "ofApp.h"

namespace {

constexpr int kMaxSide = 24;
constexpr size_t kHeader = 10;

// Distances the join treats specially: none, exact squares no more, far beyond the picture.
constexpr int kEdgeDistances[] = {INT_MIN, -1, 0, 1, 4095, 4096, 1 << 20, (1 << 20) + 1, INT_MAX};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const int width = 1 + data[0] % kMaxSide;
    const int height = 1 + data[1] % kMaxSide;
    static constexpr int kLayouts[] = {3, 1, 4};
    const int channels = kLayouts[data[2] % 3];
    const uint8_t flags = data[5];
    int maxDistance = int(data[3] | (data[4] << 8)) % 751 - 50;  // -50..700
    if (flags & 4) maxDistance = kEdgeDistances[data[3] % (sizeof kEdgeDistances / sizeof kEdgeDistances[0])];
    const bool connect = !(flags & 2);
    const ofColor_<unsigned char> target(data[6], data[7], data[8], data[9]);
    ofSetLogLevel((flags & 1) ? OF_LOG_NOTICE : OF_LOG_WARNING);

    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * size_t(channels));
    const uint8_t* pixelBytes = data + kHeader;
    const size_t pixelCount = size - kHeader;
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = pixelCount ? pixelBytes[i % pixelCount] : 0;

    // One application for the whole run: each build starts from a cleared mesh.
    static std::unique_ptr<ofApp> app(new ofApp());
    app->image.setFromPixels(pixels.data(), width, height, channels);
    app->imageWidth = int(app->image.getWidth());
    app->imageHeight = int(app->image.getHeight());
    app->lastMaxDistance = maxDistance;
    app->createMesh(connect, target);

    const ofMesh& mesh = app->mesh;
    FUZZ_CHECK(mesh.getMode() == OF_PRIMITIVE_LINES);
    FUZZ_CHECK(mesh.getNumColors() == mesh.getNumVertices());
    FUZZ_CHECK(mesh.getNumVertices() <= size_t(width) * size_t(height));
    const std::vector<ofIndexType>& indices = mesh.getIndices();
    if (!connect) {
        FUZZ_CHECK(indices.empty());
        return 0;
    }
    FUZZ_CHECK(indices.size() % 2 == 0);
    const std::vector<ofVec3f>& vertices = mesh.getVertices();
    for (size_t k = 0; k < indices.size(); k += 2) {
        const ofIndexType i = indices[k], j = indices[k + 1];
        FUZZ_CHECK(i < j && j < vertices.size());
        if (k >= 2) {
            const ofIndexType pi = indices[k - 2], pj = indices[k - 1];
            FUZZ_CHECK(pi < i || (pi == i && pj < j));
        }
        const ofVec3f d = vertices[i] - vertices[j];
        FUZZ_CHECK(std::sqrt((d.x * d.x + d.y * d.y) + d.z * d.z) <= float(maxDistance));
    }
    FUZZ_CHECK(indices == allPairsJoin(vertices, maxDistance));
    return 0;
}
