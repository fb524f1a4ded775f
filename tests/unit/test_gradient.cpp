// The background gradient and the matrix calls, recorded without a display.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "RecordingRenderer.h"
#include "ofGraphics.h"
#include "ofRenderer.h"

namespace {

class RecordedFrame : public ::testing::Test {
protected:
    void SetUp() override { of::priv::setCurrentRenderer(recorder); }

    const ofRecordingRenderer::Command& onlyCommand() const {
        EXPECT_EQ(recorder->commands.size(), 1u);
        return recorder->commands.front();
    }

    std::shared_ptr<ofRecordingRenderer> recorder = std::make_shared<ofRecordingRenderer>();
    const ofColor centre{255, 255, 255, 255};
    const ofColor rim{231, 231, 231, 255};
};

struct WindowSize {
    int width, height;
};

class CircularGradient : public RecordedFrame, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(CircularGradient, FanOf34VerticesEnclosesTheWindow) {
    const WindowSize size = GetParam();
    recorder->startRender(size.width, size.height);
    ofBackgroundGradient(centre, rim, OF_GRADIENT_CIRCULAR);

    const auto& fan = onlyCommand();
    ASSERT_EQ(fan.kind, ofRecordingRenderer::Command::Draw);
    EXPECT_EQ(fan.mode, OF_PRIMITIVE_TRIANGLE_FAN);
    ASSERT_EQ(fan.vertices.size(), 34u);
    ASSERT_EQ(fan.colors.size(), 34u);
    EXPECT_TRUE(fan.indices.empty());

    const float cx = size.width / 2.0f, cy = size.height / 2.0f;
    EXPECT_EQ(fan.vertices[0], ofVec3f(cx, cy, 0));
    const float radius = 1.0048386f * std::sqrt(cx * cx + cy * cy);
    for (size_t i = 1; i < 34; ++i) {
        SCOPED_TRACE(i);
        const ofVec3f& v = fan.vertices[i];
        const double theta = double(i - 1) * 0.19634954084936207;
        EXPECT_NEAR(v.x, cx + std::sin(theta) * radius, 1e-3);
        EXPECT_NEAR(v.y, cy + std::cos(theta) * radius, 1e-3);
        EXPECT_EQ(v.z, 0.0f);
    }
    // The first rim vertex straight below the centre; the last closes the fan on it.
    EXPECT_NEAR(fan.vertices[1].x, cx, 1e-4);
    EXPECT_NEAR(fan.vertices[1].y, cy + radius, 1e-4);
    EXPECT_NEAR(fan.vertices[33].x, fan.vertices[1].x, 1e-3);
    EXPECT_NEAR(fan.vertices[33].y, fan.vertices[1].y, 1e-3);

    // Every edge of the 32-gon stays outside the window's corners: the edge midpoints
    // are the polygon's nearest points to the centre.
    const float cornerDistance = std::sqrt(cx * cx + cy * cy);
    for (size_t i = 1; i < 33; ++i) {
        const float mx = (fan.vertices[i].x + fan.vertices[i + 1].x) / 2 - cx;
        const float my = (fan.vertices[i].y + fan.vertices[i + 1].y) / 2 - cy;
        EXPECT_GE(std::sqrt(mx * mx + my * my), cornerDistance - 1e-3f) << "edge " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CircularGradient,
                         ::testing::Values(WindowSize{1000, 1000}, WindowSize{1600, 900}, WindowSize{1001, 999}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(RecordedFrame, GradientColoursAreChannelsOver255) {
    recorder->startRender(1000, 1000);
    ofBackgroundGradient(ofColor(255, 128, 0, 255), ofColor(231, 10, 1, 100), OF_GRADIENT_CIRCULAR);
    const auto& fan = onlyCommand();
    ASSERT_EQ(fan.colors.size(), 34u);
    const ofFloatColor inner(1.0f, 128 / 255.0f, 0.0f, 1.0f), outer(231 / 255.0f, 10 / 255.0f, 1 / 255.0f, 100 / 255.0f);
    EXPECT_EQ(fan.colors[0], inner);
    for (size_t i = 1; i < 34; ++i) EXPECT_EQ(fan.colors[i], outer) << "rim vertex " << i;
}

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
