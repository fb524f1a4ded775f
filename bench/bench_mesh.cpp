// Mesh builds: the plain all-pairs join as yardstick, the windowed full build at the
// three distances and the preview, on the start-up picture and on the worst case where
// every pixel passes; and the full build with its console lines written to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "AllPairsJoin.h"
#include "WorstCase.h"
#include "ofApp.h"

namespace {

using bench::appWith;

ofImage startupPicture() {
    ofImage image;
    image.load(std::string(MESHLING_SOURCE_DIR) + "/data/colour-grid.jpg");
    image.resize(200, 200);
    return image;
}

const ofImage& picture(int which) {
    static const ofImage worst = bench::worstCasePicture();
    static const ofImage startup = startupPicture();
    return which == 0 ? startup : worst;
}

void quiet() { ofSetLogLevel(OF_LOG_WARNING); }

// The join as written: every pair tested.
void BM_AllPairsJoin(benchmark::State& state) {
    quiet();
    auto app = appWith(picture(int(state.range(0))), int(state.range(1)));
    app->createMesh(false, ofColor(0, 0, 0, 255));
    const auto& v = app->mesh.getVertices();
    for (auto _ : state) {
        std::vector<ofIndexType> indices = allPairsJoin(v, int(state.range(1)));
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["vertices"] = double(v.size());
}
BENCHMARK(BM_AllPairsJoin)->ArgNames({"worst", "distance"})->Args({1, 20})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullBuild(benchmark::State& state) {
    quiet();
    auto app = appWith(picture(int(state.range(0))), int(state.range(1)));
    for (auto _ : state) app->createMesh(true, ofColor(0, 0, 0, 255));
    state.counters["vertices"] = double(app->mesh.getNumVertices());
    state.counters["pairs"] = double(app->mesh.getNumIndices() / 2);
}
BENCHMARK(BM_FullBuild)
    ->ArgNames({"worst", "distance"})
    ->ArgsProduct({{0, 1}, {10, 15, 20}})
    ->Unit(benchmark::kMillisecond);

void BM_Preview(benchmark::State& state) {
    quiet();
    auto app = appWith(picture(int(state.range(0))), 15);
    for (auto _ : state) app->createMesh(false, ofColor(0, 0, 0, 255));
    state.counters["vertices"] = double(app->mesh.getNumVertices());
}
BENCHMARK(BM_Preview)->ArgName("worst")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every "distance %f" line goes through the console sink into a file.
void BM_FullBuildWithLines(benchmark::State& state) {
    ofSetLogLevel(OF_LOG_NOTICE);
    std::FILE* saved = stdout;
    std::FILE* file = std::tmpfile();
    stdout = file;
    auto app = appWith(picture(int(state.range(0))), int(state.range(1)));
    for (auto _ : state) {
        app->createMesh(true, ofColor(0, 0, 0, 255));
        of::priv::flushLog();
    }
    stdout = saved;
    std::fclose(file);
    state.counters["lines"] = double(app->mesh.getNumIndices() / 2);
}
BENCHMARK(BM_FullBuildWithLines)->ArgNames({"worst", "distance"})->Args({0, 15})->Args({1, 20})->Unit(benchmark::kMillisecond);

// The build that start-up makes, in a new application: setup's build at distance 0,
// which joins nothing, has been made; the first frame's build at the start-up distance,
// with its lines, is timed. Each run writes a new file.
void BM_FirstFullBuildWithLines(benchmark::State& state) {
    ofSetLogLevel(OF_LOG_NOTICE);
    std::FILE* saved = stdout;
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::FILE* file = std::tmpfile();
        stdout = file;
        auto app = appWith(picture(int(state.range(0))), 0);
        app->createMesh(true, ofColor(0, 0, 0, 255));
        app->lastMaxDistance = 15;
        state.ResumeTiming();
        app->createMesh(true, ofColor(0, 0, 0, 255));
        of::priv::flushLog();
        state.PauseTiming();
        lines = app->mesh.getNumIndices() / 2;
        app.reset();
        stdout = saved;
        std::fclose(file);
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_FirstFullBuildWithLines)->ArgName("worst")->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
