// The background gradient and the matrix calls, recorded without a display.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "RecordingRenderer.h"
#include "ofGraphics.h"
#include "ofRenderer.h"

namespace {

// Makes a recording renderer current before each test, so drawing calls are stored as commands
// that tests inspect.
class RecordedFrame : public ::testing::Test {
protected:
    void SetUp() override { of::priv::setCurrentRenderer(recorder); }

    // Checks that the frame recorded exactly one command, then returns the first.
    const ofRecordingRenderer::Command& onlyCommand() const {
        EXPECT_EQ(recorder->commands.size(), 1u);
        return recorder->commands.front();
    }

    std::shared_ptr<ofRecordingRenderer> recorder = std::make_shared<ofRecordingRenderer>();
    // The inner and outer colours used by the gradient tests that don't test colour.
    const ofColor centre{255, 255, 255, 255};
    const ofColor rim{231, 231, 231, 255};
};

// A window and the fan that covers it, worked out by hand: the centre, the radius (the
// centre's distance from a corner over cos(pi/32), so that the 32-gon encloses the
// circle through the corners) and the rim vertices 1, 9, 17 and 25, a quarter turn
// apart, starting straight below the centre (y downward) and going round towards +x.
struct FanCase {
    // The window size, then the expected fan centre, rim radius and the four rim vertices a
    // quarter turn apart.
    int width, height;
    ofVec3f centre;
    float radius;
    ofVec3f below, right, above, left;
};

class CircularGradient : public RecordedFrame, public ::testing::WithParamInterface<FanCase> {};

// Distance in the x-y plane only; z is ignored.
float distance(const ofVec3f& a, const ofVec3f& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The fan is the centre plus 33 rim vertices, the last repeating the first to close the 32-gon. It
// has no index buffer and one colour per vertex.
TEST_P(CircularGradient, FanOf34VerticesEnclosesTheWindow) {
    const FanCase& c = GetParam();
    recorder->startRender(c.width, c.height);
    ofBackgroundGradient(centre, rim, OF_GRADIENT_CIRCULAR);

    const auto& fan = onlyCommand();
    ASSERT_EQ(fan.kind, ofRecordingRenderer::Command::Draw);
    EXPECT_EQ(fan.mode, OF_PRIMITIVE_TRIANGLE_FAN);
    ASSERT_EQ(fan.vertices.size(), 34u);
    ASSERT_EQ(fan.colors.size(), 34u);
    EXPECT_TRUE(fan.indices.empty());

    EXPECT_EQ(fan.vertices[0], c.centre);
    // Indices 1 and 33 both expect below, which closes the fan. 9, 17 and 25 are eight steps
    // apart, each a quarter of 32.
    const std::pair<size_t, ofVec3f> quarters[] = {{1, c.below}, {9, c.right}, {17, c.above}, {25, c.left}, {33, c.below}};
    for (const auto& [i, expected] : quarters) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(fan.vertices[i].x, expected.x, 2e-3);
        EXPECT_NEAR(fan.vertices[i].y, expected.y, 2e-3);
    }
    // All rim vertices on the circle, in the window's plane, evenly spaced.
    const float chord = distance(fan.vertices[1], fan.vertices[2]);
    for (size_t i = 1; i < 34; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(distance(fan.vertices[i], c.centre), c.radius, 2e-3);
        EXPECT_EQ(fan.vertices[i].z, 0.0f);
        if (i < 33) {
            EXPECT_NEAR(distance(fan.vertices[i], fan.vertices[i + 1]), chord, 2e-3);
        }
    }

    // Every edge of the 32-gon stays outside the window's corners: the edge midpoints
    // are the polygon's nearest points to the centre.
    const float cornerDistance = distance(ofVec3f(0, 0, 0), c.centre);
    for (size_t i = 1; i < 33; ++i) {
        const ofVec3f midpoint((fan.vertices[i].x + fan.vertices[i + 1].x) / 2,
                               (fan.vertices[i].y + fan.vertices[i + 1].y) / 2, 0);
        // The 1e-3 slack absorbs float rounding on a polygon that just touches the corner circle.
        EXPECT_GE(distance(midpoint, c.centre), cornerDistance - 1e-3f) << "edge " << i;
    }
}

// For 1000 x 1000 the corner distance is sqrt(500^2 + 500^2) = 707.107, and over cos(pi/32) =
// 0.995185 that gives 710.528. For 1600 x 900, sqrt(842500) = 917.878 gives 922.319. Each quarter
// vertex is the centre plus or minus the radius. Test names are "WIDTHxHEIGHT".
INSTANTIATE_TEST_SUITE_P(
    Sizes, CircularGradient,
    ::testing::Values(FanCase{1000, 1000, {500, 500, 0}, 710.5282f,
                              {500, 1210.5282f, 0}, {1210.5282f, 500, 0}, {500, -210.5282f, 0}, {-210.5282f, 500, 0}},
                      FanCase{1600, 900, {800, 450, 0}, 922.3192f,
                              {800, 1372.3192f, 0}, {1722.3192f, 450, 0}, {800, -472.3192f, 0}, {-122.3192f, 450, 0}},
                      FanCase{1001, 999, {500.5f, 499.5f, 0}, 710.5285f,
                              {500.5f, 1210.0285f, 0}, {1211.0285f, 499.5f, 0}, {500.5f, -211.0285f, 0},
                              {-210.0285f, 499.5f, 0}}),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// Byte channels become c / 255: 128 gives 0.50196 and alpha 100 gives 0.39216. The centre vertex
// takes the first colour, and all 33 rim vertices take the second.
TEST_F(RecordedFrame, GradientColoursAreChannelsOver255) {
    recorder->startRender(1000, 1000);
    ofBackgroundGradient(ofColor(255, 128, 0, 255), ofColor(231, 10, 1, 100), OF_GRADIENT_CIRCULAR);
    const auto& fan = onlyCommand();
    ASSERT_EQ(fan.colors.size(), 34u);
    const ofFloatColor inner(1.0f, 128 / 255.0f, 0.0f, 1.0f), outer(231 / 255.0f, 10 / 255.0f, 1 / 255.0f, 100 / 255.0f);
    EXPECT_EQ(fan.colors[0], inner);
    for (size_t i = 1; i < 34; ++i) EXPECT_EQ(fan.colors[i], outer) << "rim vertex " << i;
}

// A perspective camera and a translated view are set first. The fan must still be recorded with a
// window ortho projection (top 0, bottom 600, so y points down) and an identity model-view.
// Afterwards the camera matrices and the full-window viewport must be back.
TEST_F(RecordedFrame, GradientDrawsInWindowCoordinatesAndRestoresTheView) {
    recorder->startRender(800, 600);
    const glm::mat4 cameraProjection = glm::perspective(1.0f, 1.5f, 1.0f, 100.0f);
    const glm::mat4 cameraView = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    recorder->setProjectionMatrix(cameraProjection);
    recorder->setModelViewMatrix(cameraView);

    ofBackgroundGradient(centre, rim, OF_GRADIENT_CIRCULAR);

    const auto& fan = onlyCommand();
    EXPECT_EQ(fan.projection, glm::ortho(0.0f, 800.0f, 600.0f, 0.0f, -1.0f, 1.0f));
    EXPECT_EQ(fan.modelView, glm::mat4(1.0f));
    EXPECT_EQ(recorder->getProjectionMatrix(), cameraProjection);
    EXPECT_EQ(recorder->getModelViewMatrix(), cameraView);
    EXPECT_EQ(recorder->getCurrentViewport(), ofRectangle(0, 0, 800, 600));
}

// For both earlier masks the fan is drawn with depth writes off, and the earlier mask is restored
// afterwards.
TEST_F(RecordedFrame, GradientWritesNoDepthAndRestoresTheMask) {
    for (bool maskBefore : {true, false}) {
        SCOPED_TRACE(maskBefore);
        recorder->startRender(1000, 1000);
        recorder->setDepthMask(maskBefore);
        ofBackgroundGradient(centre, rim, OF_GRADIENT_CIRCULAR);
        EXPECT_FALSE(onlyCommand().depthMask);
        EXPECT_EQ(recorder->getDepthMask(), maskBefore);
    }
}

// The two translations compose to (-497, -496, 0), the two-argument form adding nothing in z.
// After ofPopMatrix the second triangle sees identity again.
TEST_F(RecordedFrame, MatrixCallsActOnTheModelView) {
    recorder->startRender(1000, 1000);
    const ofVec3f corner(10, 20, 0);
    ofPushMatrix();
    ofTranslate(-500, -500, 0);
    ofTranslate(3, 4);
    ofGetCurrentRenderer().drawTriangle(corner, corner, corner, ofColor());
    ofPopMatrix();
    ofGetCurrentRenderer().drawTriangle(corner, corner, corner, ofColor());

    ASSERT_EQ(recorder->commands.size(), 2u);
    EXPECT_EQ(recorder->commands[0].modelView, glm::translate(glm::mat4(1.0f), glm::vec3(-497, -496, 0)));
    EXPECT_EQ(recorder->commands[1].modelView, glm::mat4(1.0f));
}

}  // namespace
