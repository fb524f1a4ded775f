// Frame time of the worst-case sculpture against an empty frame, in one run, in a real
// GL window (run it under Xvfb: DISPLAY=:NN bench_frame).
//
// The worst case, as the program builds it from a picture of one colour: every pixel of
// 200 x 200 passes, so 40,000 vertices on a grid 5 units apart, joined at distance 20
// (each vertex to every other within 20 units): 944,054 segments in one draw call. Each
// frame ends with glFinish, so the time is the time the GL took, not the time to queue
// the commands.

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "WorstCase.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMesh.h"

namespace {

constexpr int windowSize = 1000;

GLFWwindow* window = nullptr;
std::shared_ptr<ofGLRenderer> renderer;

// One frame as the program draws it: gradient, the mesh through the starting camera
// (60 degrees, at the distance where one unit is one pixel), shifted by half the window.
void drawFrame(const ofMesh* mesh) {
    renderer->startRender(windowSize, windowSize);
    ofBackgroundGradient(ofColor(255, 255, 255, 255), ofColor(231, 231, 231, 255), OF_GRADIENT_CIRCULAR);
    if (mesh) {
        const float distance = windowSize / (2.0f * std::tan(glm::radians(30.0f)));
        renderer->pushView();
        renderer->setProjectionMatrix(
            glm::perspective(glm::radians(60.0f), 1.0f, 0.01f * distance, 10.0f * distance));
        renderer->setModelViewMatrix(glm::lookAt(glm::vec3(0, 0, distance), glm::vec3(0), glm::vec3(0, 1, 0)));
        ofPushMatrix();
        ofTranslate(-windowSize / 2, -windowSize / 2, 0);
        mesh->drawFaces();
        ofPopMatrix();
        renderer->popView();
    }
    renderer->finishRender();
    glfwSwapBuffers(window);
    glFinish();
}

void runFrames(benchmark::State& state, const ofMesh* mesh) {
    for (auto _ : state) drawFrame(mesh);
    if (mesh) {
        state.counters["vertices"] = double(mesh->getNumVertices());
        state.counters["segments"] = double(mesh->hasIndices() ? mesh->getNumIndices() / 2 : mesh->getNumVertices() / 2);
    }
}

void BM_EmptyFrame(benchmark::State& state) { runFrames(state, nullptr); }

void BM_WorstCaseSculptureFrame(benchmark::State& state) {
    static const ofMesh mesh = bench::worstCaseMesh(true);
    runFrames(state, &mesh);
}

// The same vertices unjoined, as while a slider is held: consecutive pairs.
void BM_WorstCasePreviewFrame(benchmark::State& state) {
    static const ofMesh mesh = bench::worstCaseMesh(false);
    runFrames(state, &mesh);
}

#define FRAME_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)
FRAME_BENCHMARK(BM_EmptyFrame);
FRAME_BENCHMARK(BM_WorstCaseSculptureFrame);
FRAME_BENCHMARK(BM_WorstCasePreviewFrame);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("bench_frame: no DISPLAY, nothing measured (run it under Xvfb)\n");
        return 0;
    }
    if (!glfwInit()) {
        std::printf("bench_frame: GLFW could not start, nothing measured\n");
        return 0;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    window = glfwCreateWindow(windowSize, windowSize, "bench_frame", nullptr, nullptr);
    if (!window) {
        std::printf("bench_frame: no GL 2.1 window, nothing measured\n");
        glfwTerminate();
        return 0;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    renderer = std::make_shared<ofGLRenderer>();
    of::priv::setCurrentRenderer(renderer);
    benchmark::AddCustomContext("GL_RENDERER", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    of::priv::setCurrentRenderer(nullptr);
    renderer.reset();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
