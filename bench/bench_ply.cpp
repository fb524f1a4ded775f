// Saving the largest mesh the program makes: every pixel of a 200 x 200 picture a
// vertex, joined to every later vertex within 20 units, as the program builds it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "WorstCase.h"
#include "ofFileUtils.h"
#include "ofMesh.h"

namespace fs = std::filesystem;

namespace {

void BM_SaveWorstCasePly(benchmark::State& state) {
    static const ofMesh mesh = bench::worstCaseMesh(true);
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
