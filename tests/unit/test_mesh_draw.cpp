// What a mesh hands the renderer, recorded without a display: a well-formed mesh goes
// out as one draw call from its own lists; a colour list of the wrong length and an
// index beyond the vertices never reach the renderer.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "TestSupport.h"
#include "ofMesh.h"
#include "ofRenderer.h"

namespace {

class MeshDraw : public ::testing::Test {
protected:
    // Each test draws into the recording renderer made current here, so no display is needed.
    void SetUp() override {
        of::priv::setCurrentRenderer(recorder);
        recorder->startRender(1000, 1000);
    }

    // A lines mesh of `count` vertices, each with a colour, joined in pairs.
    static ofMesh joinedPairs(size_t count) {
        ofMesh mesh;
        mesh.setMode(OF_PRIMITIVE_LINES);
        for (size_t i = 0; i < count; ++i) {
            mesh.addVertex(ofVec3f(float(i), float(i % 7), 0));
            mesh.addColor(ofFloatColor(float(i) / float(count), 0.5f, 0.25f, 1.0f));
        }
        // Only whole pairs are joined. With an odd count the last vertex gets no index; for
        // example, 7 vertices give indices 0 to 5.
        for (size_t i = 0; i + 1 < count; i += 2) {
            mesh.addIndex(ofIndexType(i));
            mesh.addIndex(ofIndexType(i + 1));
        }
        return mesh;
    }

    // The commands of `frames` frames, in each of which `mesh` is drawn once.
    std::vector<ofRecordingRenderer::Command> drawn(const ofMesh& mesh, int frames = 1) {
        std::vector<ofRecordingRenderer::Command> all;
        for (int f = 0; f < frames; ++f) {
            // Each frame's commands replace the previous frame's, as the three-frame checks
            // expecting exactly three commands show. Copying them out after every frame keeps them
            // all.
            recorder->startRender(1000, 1000);
            mesh.drawFaces();
            for (auto& c : recorder->commands) all.push_back(c);
        }
        return all;
    }

    std::shared_ptr<ofRecordingRenderer> recorder = std::make_shared<ofRecordingRenderer>();
    LogCapture log;
};

// A thousand joined vertices must go out as a single Draw built from the mesh's own vertex, colour
// and index lists, with nothing logged.
TEST_F(MeshDraw, WellFormedMeshIsOneDrawFromItsOwnLists) {
    const ofMesh mesh = joinedPairs(1000);
    const auto commands = drawn(mesh);
    ASSERT_EQ(commands.size(), 1u);
    const auto& c = commands.front();
    EXPECT_EQ(c.kind, ofRecordingRenderer::Command::Draw);
    EXPECT_EQ(c.mode, OF_PRIMITIVE_LINES);
    EXPECT_EQ(c.vertices, mesh.getVertices());
    EXPECT_EQ(c.colors, mesh.getColors());
    EXPECT_EQ(c.indices, mesh.getIndices());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MeshDraw, SwitchesAndAnEmptyIndexListLeaveTheirListOut) {
    struct Case {
        const char* name;
        std::function<void(ofMesh&)> change;
        bool colors, indices;
    };
    // Each case marks whether the colour list and the index list should reach the renderer; the
    // vertices do in every case.
    const std::vector<Case> cases = {
        {"no indices: every vertex in order",
         [](ofMesh& m) {
             // After clear, the mesh is rebuilt with six coloured vertices and no indices, so its
             // vertices are drawn in order.
             m.clear();
             for (int i = 0; i < 6; ++i) {
                 m.addVertex(ofVec3f(float(i), 0, 0));
                 m.addColor(ofFloatColor());
             }
         },
         true, false},
        {"no colours", [](ofMesh& m) { m.getColors().clear(); }, false, true},
        {"colours switched off", [](ofMesh& m) { m.disableColors(); }, false, true},
        {"indices switched off", [](ofMesh& m) { m.disableIndices(); }, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ofMesh mesh = joinedPairs(6);
        test.change(mesh);
        const auto commands = drawn(mesh);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].vertices, mesh.getVertices());
        EXPECT_EQ(commands[0].colors.size(), test.colors ? mesh.getNumVertices() : 0u);
        EXPECT_EQ(commands[0].indices.size(), test.indices ? mesh.getNumIndices() : 0u);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MeshDraw, ColoursThatAreNotOnePerVertexAreLeftOutAndLoggedOnce) {
    struct Case {
        const char* name;
        size_t vertices;
        std::function<void(ofMesh&)> change;
        std::string line;
    };
    const std::vector<Case> cases = {
        // The renderer would read 1000 colours from a list of one.
        {"one colour for a thousand vertices", 1000, [](ofMesh& m) { m.getColors().resize(1); },
         "[warning] ofMesh: drawFaces(): 1 colours for 1000 vertices, drawn without colours"},
        {"one colour short", 6, [](ofMesh& m) { m.getColors().pop_back(); },
         "[warning] ofMesh: drawFaces(): 5 colours for 6 vertices, drawn without colours"},
        // The seventh vertex has no partner, so no index reaches it.
        {"a vertex removed without its colour", 7, [](ofMesh& m) { m.removeVertex(6); },
         "[warning] ofMesh: drawFaces(): 7 colours for 6 vertices, drawn without colours"},
    };
    // Each faulty colour list is drawn for three frames. The colours are left out every time, but
    // the warning is logged only once.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        log.clear();
        ofMesh mesh = joinedPairs(test.vertices);
        test.change(mesh);
        const auto commands = drawn(mesh, 3);
        ASSERT_EQ(commands.size(), 3u);
        for (const auto& c : commands) {
            EXPECT_EQ(c.vertices, mesh.getVertices());
            EXPECT_TRUE(c.colors.empty());
            EXPECT_EQ(c.indices, mesh.getIndices());
        }
        EXPECT_EQ(log.texts(), std::vector<std::string>{test.line});
    }
}

TEST_F(MeshDraw, AnIndexBeyondTheVerticesKeepsTheMeshFromTheRendererUntilItFits) {
    struct Case {
        const char* name;
        std::function<void(ofMesh&)> change;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"the index equal to the vertex count", [](ofMesh& m) { m.addIndex(1000); m.addIndex(0); },
         "[ error ] ofMesh: drawFaces(): index 1000 is beyond the 1000 vertices, the mesh is not drawn"},
        {"the largest index there is", [](ofMesh& m) { m.addIndex(0); m.addIndex(UINT32_MAX); },
         "[ error ] ofMesh: drawFaces(): index 4294967295 is beyond the 1000 vertices, the mesh is not drawn"},
        {"the last vertex removed after the join", [](ofMesh& m) { m.removeVertex(999); m.getColors().pop_back(); },
         "[ error ] ofMesh: drawFaces(): index 999 is beyond the 999 vertices, the mesh is not drawn"},
    };
    // Each out-of-range index keeps the whole mesh from the renderer for three frames, and only
    // one error is logged.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        log.clear();
        ofMesh mesh = joinedPairs(1000);
        test.change(mesh);
        EXPECT_TRUE(drawn(mesh, 3).empty());
        EXPECT_EQ(log.texts(), std::vector<std::string>{test.line});

        // Without the indices the vertices alone are drawn, and nothing is logged.
        log.clear();
        // With the indices switched off, the same mesh draws its vertices alone. Switching them
        // back on leaves the mesh as the case made it.
        mesh.disableIndices();
        const auto arrays = drawn(mesh);
        ASSERT_EQ(arrays.size(), 1u);
        EXPECT_TRUE(arrays[0].indices.empty());
        EXPECT_TRUE(log.lines.empty());
        mesh.enableIndices();
    }

    // Vertices added up to the largest index make the mesh whole again.
    log.clear();
    ofMesh mesh = joinedPairs(1000);
    // Index 1001 needs 1002 vertices, two more than the 1000 the mesh has.
    mesh.addIndex(1001);
    mesh.addIndex(0);
    EXPECT_TRUE(drawn(mesh).empty());
    mesh.addVertex(ofVec3f(1, 2, 3));
    mesh.addColor(ofFloatColor());
    mesh.addVertex(ofVec3f(4, 5, 6));
    mesh.addColor(ofFloatColor());
    // With 1002 vertices, each with a colour, the largest index now fits, so the mesh draws. The
    // one logged line is still the error from the failed draw above.
    const auto commands = drawn(mesh);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].indices, mesh.getIndices());
    EXPECT_EQ(commands[0].colors.size(), 1002u);
    EXPECT_EQ(log.lines.size(), 1u);

    // A cleared mesh forgets its indices, the largest with them.
    mesh.clear();
    mesh.addVertex(ofVec3f());
    mesh.addVertex(ofVec3f());
    mesh.addIndex(0);
    mesh.addIndex(1);
    // After clear, indices 0 and 1 fit the two new vertices. The earlier largest index no longer
    // counts, and no new line is logged.
    ASSERT_EQ(drawn(mesh).size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
