// Saving the largest mesh the program makes: every pixel of a 200 x 200 picture a
// vertex, joined to every later vertex within 20 units.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "ofFileUtils.h"
#include "ofMesh.h"

namespace fs = std::filesystem;

namespace {

ofMesh worstCaseMesh() {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    const int side = 200;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // A picture of one colour with a faint texture: depths with full six-digit
            // values that differ by under 8 units between neighbours and repeat every
            // four pixels, so every neighbour within 20 units is joined (24 per vertex).
            float z = 180.3172f + 1.37f * float(x % 4) + 1.11f * float(y % 4);
            mesh.addVertex({float(x * 5), float(y * 5), z});
            mesh.addColor(ofFloatColor(x / 255.f, y / 255.f, (x + y) % 256 / 255.f, 1.f));
        }
    }
    const auto& v = mesh.getVertices();
    const float maxDistance = 20;
    for (size_t a = 0; a < v.size(); ++a) {
        // Later vertices within 20 units lie at most four rows further on; equality joins.
        size_t last = std::min(v.size(), a + size_t(side) * 4 + 5);
        for (size_t b = a + 1; b < last; ++b) {
            float dx = v[a].x - v[b].x, dy = v[a].y - v[b].y, dz = v[a].z - v[b].z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) <= maxDistance) {
                mesh.addIndex(ofIndexType(a));
                mesh.addIndex(ofIndexType(b));
            }
        }
    }
    return mesh;
}

void BM_SaveWorstCasePly(benchmark::State& state) {
    static const ofMesh mesh = worstCaseMesh();
    std::string folder = (fs::temp_directory_path() / "meshling-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ofSetDataPathRoot(folder);
    for (auto _ : state) mesh.save("mesh.ply", false);

    std::error_code error;
    auto bytes = fs::file_size(fs::path(folder) / "mesh.ply", error);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["vertices"] = double(mesh.getNumVertices());
    state.counters["pairs"] = double(mesh.getNumIndices() / 2);
    state.counters["file_MB"] = double(bytes) / 1e6;
    fs::remove_all(folder, error);
}
BENCHMARK(BM_SaveWorstCasePly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
