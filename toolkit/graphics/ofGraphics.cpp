/*
 * Forwards the toolkit's drawing calls to the current renderer; the gradient draws one
 * colour-blended triangle fan in screen coordinates, with the view saved around it and depth
 * writes paused.
 */
#include "ofGraphics.h"

#include <array>
#include <cmath>

#include "ofRenderer.h"

namespace {
// Scales each 0..255 channel to 0..1, so 60 becomes about 0.235.
ofFloatColor toFloat(const ofColor& c) { return ofFloatColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// 32 sides and the closing vertex around the centre.
constexpr int circleSides = 32;
constexpr double circleStep = 0.19634954084936207;  // 2 pi / 32
// 1 / cos(pi / 32): the polygon then encloses the circle through the window's corners.
constexpr float circleRadiusFactor = 1.0048386f;
}  // namespace

void ofBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode) {
    ofBaseRenderer& renderer = ofGetCurrentRenderer();
    // Drawn before anything else in the frame, while the viewport is the whole window.
    const ofRectangle window = renderer.getCurrentViewport();
    const float w = window.width, h = window.height;
    const ofFloatColor inner = toFloat(start), outer = toFloat(end);

    renderer.pushView();
    renderer.setupScreen();
    const bool depthWrites = renderer.getDepthMask();
    renderer.setDepthMask(false);

    std::array<ofVec3f, circleSides + 2> vertices;
    std::array<ofFloatColor, circleSides + 2> colors;
    const float cx = w / 2.0f, cy = h / 2.0f;
    // Half the window diagonal, scaled out: for 800 x 600, cx 400 and cy 300 give 500, so the
    // radius is about 502.4.
    const float radius = circleRadiusFactor * std::sqrt(cx * cx + cy * cy);
    vertices[0] = ofVec3f(cx, cy, 0);
    colors[0] = inner;
    // i runs to 32 inclusive, so theta reaches 2 pi and the last rim vertex repeats the first,
    // closing the fan: one centre plus 33 rim vertices fill the 34 slots.
    for (int i = 0; i <= circleSides; ++i) {
        const float theta = float(i * circleStep);
        vertices[size_t(i) + 1] = ofVec3f(cx + std::sin(theta) * radius, cy + std::cos(theta) * radius, 0);
        colors[size_t(i) + 1] = outer;
    }
    renderer.draw(OF_PRIMITIVE_TRIANGLE_FAN, vertices.data(), vertices.size(), colors.data(), nullptr, 0);

    // Writes come back on only if they were on before.
    if (depthWrites) renderer.setDepthMask(true);
    renderer.popView();
}

void ofPushMatrix() { ofGetCurrentRenderer().pushMatrix(); }
void ofPopMatrix() { ofGetCurrentRenderer().popMatrix(); }
void ofTranslate(float x, float y, float z) { ofGetCurrentRenderer().translate(x, y, z); }
