// The GL renderer in a real GL 2.1 window: frames drawn and read back.

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "TestSupport.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMesh.h"

namespace {

constexpr int frameSize = 1000;
constexpr int grey = ofGLRenderer::backgroundGrey;

struct Rgba {
    int r, g, b, a;
};

class GLFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY") || !glfwInit()) return;
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        window = glfwCreateWindow(frameSize, frameSize, "render test", nullptr, nullptr);
        if (!window) return;
        glfwMakeContextCurrent(window);
        renderer = std::make_shared<ofGLRenderer>();
    }
    static void TearDownTestSuite() {
        of::priv::setCurrentRenderer(nullptr);
        renderer.reset();
        if (window) glfwDestroyWindow(window);
        window = nullptr;
        glfwTerminate();
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        ASSERT_NE(window, nullptr) << "no GL 2.1 window";
        of::priv::setCurrentRenderer(renderer);
        renderer->startRender(frameSize, frameSize);
    }
    void TearDown() override {
        if (window && std::getenv("DISPLAY")) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }

    static Rgba pixel(int x, int y) {
        unsigned char p[4];
        of::priv::readPixel(x, y, frameSize, p);
        return {p[0], p[1], p[2], p[3]};
    }
    static bool isBackground(const Rgba& p) { return p.r == grey && p.g == grey && p.b == grey; }

    static GLFWwindow* window;
    static std::shared_ptr<ofGLRenderer> renderer;
};
GLFWwindow* GLFrame::window = nullptr;
std::shared_ptr<ofGLRenderer> GLFrame::renderer;

::testing::AssertionResult isGrey(const Rgba& p, int value, int tolerance) {
    for (int channel : {p.r, p.g, p.b})
        if (std::abs(channel - value) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << p.r << ", " << p.g << ", " << p.b << " is not grey " << value;
    return ::testing::AssertionSuccess();
}

TEST_F(GLFrame, ClearsToTheBackgroundGrey) {
    EXPECT_TRUE(isGrey(pixel(0, 0), grey, 0));
    EXPECT_TRUE(isGrey(pixel(999, 999), grey, 0));
}

TEST_F(GLFrame, GradientIsWhiteAtTheCentreAnd231AtTheCorners) {
    ofBackgroundGradient(ofColor(255, 255, 255, 255), ofColor(231, 231, 231, 255), OF_GRADIENT_CIRCULAR);
    EXPECT_TRUE(isGrey(pixel(500, 500), 255, 1));
    EXPECT_TRUE(isGrey(pixel(499, 499), 255, 1));
    const int corners[4][2] = {{0, 0}, {999, 0}, {0, 999}, {999, 999}};
    for (const auto& c : corners) EXPECT_TRUE(isGrey(pixel(c[0], c[1]), 231, 1)) << c[0] << ", " << c[1];
    // Halfway to a corner the grey lies halfway between.
    EXPECT_TRUE(isGrey(pixel(250, 250), 243, 2));
    // Nothing of the cleared frame shows anywhere.
    const std::vector<unsigned char> frame = of::priv::readFramebuffer(frameSize, frameSize);
    size_t darker = 0;
    for (size_t i = 0; i < frame.size(); i += 4) darker += frame[i] < 230;
    EXPECT_EQ(darker, 0u);
}

TEST_F(GLFrame, GradientWritesNoDepthAndRestoresTheMask) {
    for (bool maskBefore : {true, false}) {
        SCOPED_TRACE(maskBefore);
        renderer->startRender(frameSize, frameSize);
        renderer->setDepthMask(maskBefore);
        // As in a scene that tests depth: only then would GL write it.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        ofBackgroundGradient(ofColor(255, 255, 255, 255), ofColor(231, 231, 231, 255), OF_GRADIENT_CIRCULAR);
        glDisable(GL_DEPTH_TEST);
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask == GL_TRUE, maskBefore);
        EXPECT_EQ(renderer->getDepthMask(), maskBefore);
        // The clear left depth 1; the fan at depth 0.5 must not have replaced it.
        float depth = 0;
        glReadPixels(500, 500, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(depth, 1.0f);
    }
    renderer->setDepthMask(true);
}

TEST_F(GLFrame, NextFrameClearsDepthEvenWhenWritesWereLeftOff) {
    // Depth is written only while the depth test is on; the renderer keeps it off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    renderer->drawRectangle(ofRectangle(0, 0, frameSize, frameSize), ofColor(255, 0, 0, 255));
    glDisable(GL_DEPTH_TEST);
    float depth = 1;
    glReadPixels(500, 500, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    ASSERT_NEAR(depth, 0.5f, 1e-6);
    renderer->setDepthMask(false);
    renderer->startRender(frameSize, frameSize);
    glReadPixels(500, 500, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
    EXPECT_FALSE(renderer->getDepthMask());
    renderer->setDepthMask(true);
}

// Four vertices on one row, 100 pixels apart, red, green, blue, white.
ofMesh fourPointRow(float y) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    const ofFloatColor colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        mesh.addVertex(ofVec3f(100.0f + 100.0f * float(i), y, 0));
        mesh.addColor(colours[i]);
    }
    return mesh;
}

TEST_F(GLFrame, LinesWithIndicesDrawOnlyTheIndexPairs) {
    ofMesh mesh = fourPointRow(300.5f);
    mesh.addIndex(0);
    mesh.addIndex(2);
    mesh.drawFaces();
    // 0 to 2 spans x 100..300; red fading into blue, green never shows.
    const Rgba middle = pixel(200, 300);
    EXPECT_NEAR(middle.r, 128, 6);
    EXPECT_NEAR(middle.b, 128, 6);
    EXPECT_EQ(middle.g, 0);
    EXPECT_GT(pixel(110, 300).r, 230);
    EXPECT_GT(pixel(290, 300).b, 230);
    // Vertex 3 is named by no pair.
    EXPECT_TRUE(isBackground(pixel(350, 300)));
    EXPECT_TRUE(isBackground(pixel(200, 298)));
    EXPECT_TRUE(isBackground(pixel(200, 302)));
}

TEST_F(GLFrame, LinesWithoutIndicesJoinConsecutivePairs) {
    ofMesh mesh = fourPointRow(300.5f);
    mesh.addVertex(ofVec3f(100, 400.5f, 0));  // an odd vertex out, without partner
    mesh.addColor(ofFloatColor(1, 1, 1, 1));
    mesh.drawFaces();
    const Rgba firstPair = pixel(150, 300), secondPair = pixel(350, 300);
    EXPECT_NEAR(firstPair.r, 128, 6);
    EXPECT_NEAR(firstPair.g, 128, 6);
    EXPECT_EQ(firstPair.b, 0);
    EXPECT_NEAR(secondPair.b, 255, 6);
    EXPECT_NEAR(secondPair.r, 128, 6);
    // Nothing between vertex 1 and vertex 2, and the odd vertex draws nothing.
    EXPECT_TRUE(isBackground(pixel(250, 300)));
    const std::vector<unsigned char> frame = of::priv::readFramebuffer(frameSize, frameSize);
    for (int x = 0; x < frameSize; ++x) EXPECT_EQ(frame[(size_t(400) * frameSize + size_t(x)) * 4], grey) << x;
}

TEST_F(GLFrame, TranslucentLinesBlendAndLaterLinesCoverEarlierOnes) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    // A red line, a green one across it at greater depth, then half-transparent blue.
    const ofVec3f ends[6] = {{100, 500.5f, 0.5f}, {300, 500.5f, 0.5f}, {200.5f, 400, -0.5f},
                             {200.5f, 600, -0.5f}, {100, 550.5f, 0}, {300, 550.5f, 0}};
    const ofFloatColor colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        mesh.addVertex(ends[i]);
        mesh.addColor(colours[i / 2]);
    }
    mesh.drawFaces();
    const Rgba crossing = pixel(200, 500);
    EXPECT_EQ(crossing.r, 0);
    EXPECT_EQ(crossing.g, 255);
    const Rgba translucent = pixel(150, 550);
    EXPECT_NEAR(translucent.b, (255 + grey) / 2, 2);
    EXPECT_NEAR(translucent.r, grey / 2, 2);
}

TEST_F(GLFrame, ViewportIsInWindowPixelsYDown) {
    renderer->pushView();
    renderer->viewport(ofRectangle(100, 50, 200, 100));
    renderer->setupScreen();
    renderer->drawRectangle(ofRectangle(0, 0, 200, 100), ofColor(255, 0, 0, 255));
    renderer->popView();
    EXPECT_EQ(renderer->getCurrentViewport(), ofRectangle(0, 0, frameSize, frameSize));
    EXPECT_EQ(pixel(100, 50).r, 255);
    EXPECT_EQ(pixel(299, 149).r, 255);
    EXPECT_TRUE(isBackground(pixel(99, 50)));
    EXPECT_TRUE(isBackground(pixel(100, 49)));
    EXPECT_TRUE(isBackground(pixel(300, 149)));
    EXPECT_TRUE(isBackground(pixel(299, 150)));
    // After the pop, window coordinates of the whole window again.
    renderer->drawRectangle(ofRectangle(900, 900, 10, 10), ofColor(0, 0, 255, 255));
    EXPECT_EQ(pixel(905, 905).b, 255);
}

// The recording renderer that the unit tests draw on must see the view that reaches the
// screen: the same viewport for every request (a zero rectangle stands for the whole
// window, even after a smaller one), the same window coordinates for it, and the GL
// renderer's pixels where those coordinates say.
TEST_F(GLFrame, RecordingRendererKeepsTheViewThatTheScreenShows) {
    ofRecordingRenderer recorder;
    recorder.startRender(frameSize, frameSize);
    ofBaseRenderer* const both[] = {renderer.get(), &recorder};
    const ofRectangle window(0, 0, frameSize, frameSize);
    struct Case {
        const char* name;
        ofRectangle before, requested, expected;
    };
    const Case cases[] = {
        {"zero rectangle", window, ofRectangle(), window},
        {"zero rectangle after a smaller viewport", ofRectangle(100, 50, 200, 100), ofRectangle(), window},
        {"part of the window", window, ofRectangle(100, 50, 200, 100), ofRectangle(100, 50, 200, 100)},
        {"the lower half", ofRectangle(100, 50, 200, 100), ofRectangle(0, 500, 1000, 500), ofRectangle(0, 500, 1000, 500)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        renderer->startRender(frameSize, frameSize);
        for (ofBaseRenderer* r : both) {
            r->pushView();
            r->viewport(test.before);
            r->viewport(test.requested);
            r->setupScreen();
        }
        EXPECT_EQ(renderer->getCurrentViewport(), test.expected);
        EXPECT_EQ(recorder.getCurrentViewport(), test.expected);
        EXPECT_EQ(recorder.getProjectionMatrix(), renderer->getProjectionMatrix());
        EXPECT_EQ(recorder.getModelViewMatrix(), renderer->getModelViewMatrix());

        // Window coordinates of that viewport: its own corners are (0, 0) and (w, h).
        const ofRectangle& v = test.expected;
        renderer->drawRectangle(ofRectangle(0, 0, v.width, v.height), ofColor(255, 0, 0, 255));
        EXPECT_EQ(pixel(int(v.x), int(v.y)).r, 255);
        EXPECT_EQ(pixel(int(v.x + v.width) - 1, int(v.y + v.height) - 1).r, 255);
        if (v.x + v.width < frameSize) {
            EXPECT_TRUE(isBackground(pixel(int(v.x + v.width), int(v.y))));
        }
        if (v.y > 0) {
            EXPECT_TRUE(isBackground(pixel(int(v.x), int(v.y) - 1)));
        }

        for (ofBaseRenderer* r : both) r->popView();
        EXPECT_EQ(renderer->getCurrentViewport(), window);
        EXPECT_EQ(recorder.getCurrentViewport(), window);
    }
}

// Where GLEW can't start (here: no context current) the renderer writes the line that
// the window has always written for it, under the module that asked for the renderer.
TEST_F(GLFrame, AFailedGLEWStartIsLoggedUnderTheModuleThatAskedForTheRenderer) {
    LogCapture log;
    glfwMakeContextCurrent(nullptr);
    { ofGLRenderer withoutContext("ofAppGLFWWindow"); }
    glfwMakeContextCurrent(window);
    EXPECT_EQ(log.matching("GLEW"),
              std::vector<std::string>{"[ error ] ofAppGLFWWindow: couldn't initialise GLEW: Missing GL version"});
}

TEST_F(GLFrame, TranslateMovesWhatFollowsUntilThePop) {
    ofPushMatrix();
    ofTranslate(400, 300, 0);
    renderer->drawTriangle(ofVec3f(0, 0), ofVec3f(40, 0), ofVec3f(0, 40), ofColor(0, 255, 0, 255));
    ofPopMatrix();
    renderer->drawRectangle(ofRectangle(0, 0, 10, 10), ofColor(255, 0, 0, 255));
    EXPECT_EQ(pixel(405, 305).g, 255);
    EXPECT_TRUE(isBackground(pixel(5, 35)));
    EXPECT_EQ(pixel(5, 5).r, 255);
}

TEST_F(GLFrame, StringDrawsGlyphsFromTheBaselineInItsColour) {
    const std::string text = "Max distance";
    const float width = renderer->getStringWidth(text);
    EXPECT_GT(width, 40.0f);
    EXPECT_LT(width, 120.0f);
    // A monospaced face: every character advances alike.
    EXPECT_EQ(renderer->getStringWidth("iiii"), renderer->getStringWidth("MMMM"));
    EXPECT_EQ(renderer->getStringWidth(""), 0.0f);

    renderer->drawString(text, 20, 40, ofColor(255, 255, 0, 255));
    const std::vector<unsigned char> frame = of::priv::readFramebuffer(frameSize, frameSize);
    int inked = 0, outside = 0, left = frameSize, right = 0, top = frameSize, bottom = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const unsigned char* p = &frame[(size_t(y) * frameSize + size_t(x)) * 4];
            if (p[0] == grey && p[1] == grey && p[2] == grey) continue;
            // Coverage blends yellow over the grey: blue never rises above it.
            EXPECT_LE(p[2], grey);
            ++inked;
            if (x < 20 || x > 20 + width || y < 28 || y > 44) ++outside;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GT(inked, 60);
    EXPECT_EQ(outside, 0) << "ink from x " << left << " to " << right << ", y " << top << " to " << bottom;
    // Capitals stand on the baseline; only descenders reach below it.
    EXPECT_LE(bottom, 42);
    EXPECT_GE(bottom, 39);
}

TEST_F(GLFrame, ShapesAfterAStringAreUntexturedAndKeepTheirColours) {
    renderer->drawString("abc", 20, 40, ofColor(0, 0, 0, 255));
    ofMesh mesh = fourPointRow(300.5f);
    mesh.drawFaces();
    const Rgba firstPair = pixel(150, 300);
    EXPECT_NEAR(firstPair.r, 128, 6);
    EXPECT_NEAR(firstPair.g, 128, 6);
    renderer->drawRectangle(ofRectangle(500, 500, 20, 20), ofColor(0, 0, 255, 255));
    const Rgba square = pixel(510, 510);
    EXPECT_EQ(square.b, 255);
    EXPECT_EQ(square.r, 0);
}

}  // namespace
