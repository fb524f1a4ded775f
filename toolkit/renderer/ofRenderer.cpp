/*
 * Holds the process-wide current renderer and the base renderer's view-changing methods. The
 * renderer lives in a function-local static shared pointer that starts as a renderer that keeps
 * the view but draws nothing, and a null set puts such a renderer back. Each base method changes
 * the renderer's ofViewState, then calls stateChanged with just the parts it touched, so a
 * subclass reloads only those.
 */
#include "ofRenderer.h"

namespace {
// Keeps the view, so that code which reads it (the camera, the gradient) still runs.
class ofNullRenderer : public ofBaseRenderer {
public:
    void draw(ofPrimitiveMode, const ofVec3f*, size_t, const ofFloatColor*, const ofIndexType*, size_t) override {}
    void drawRectangle(const ofRectangle&, const ofColor&) override {}
    void drawTriangle(const ofVec3f&, const ofVec3f&, const ofVec3f&, const ofColor&) override {}
    void drawString(const std::string&, float, float, const ofColor&) override {}
    float getStringWidth(const std::string&) const override { return 0.0f; }
};

// The static is built on the first call, so ofGetCurrentRenderer works before anything sets a
// renderer.
std::shared_ptr<ofBaseRenderer>& current() {
    static std::shared_ptr<ofBaseRenderer> renderer = std::make_shared<ofNullRenderer>();
    return renderer;
}
}  // namespace

ofBaseRenderer& ofGetCurrentRenderer() { return *current(); }

namespace of::priv {
void setCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer) {
    // Swapping in a fresh draw-nothing renderer for null keeps ofGetCurrentRenderer from ever
    // dereferencing an empty pointer.
    current() = renderer ? std::move(renderer) : std::make_shared<ofNullRenderer>();
}
std::shared_ptr<ofBaseRenderer> getCurrentRendererPtr() { return current(); }
}  // namespace of::priv

void ofBaseRenderer::startRender(int width, int height) {
    view.startFrame(width, height);
    // All three view parts are reported before clearFrame, so the clear runs with the frame's
    // viewport already loaded.
    stateChanged(Viewport | Projection | ModelView);
    clearFrame();
}

void ofBaseRenderer::viewport(const ofRectangle& rect) {
    view.setViewport(rect);
    stateChanged(Viewport);
}

void ofBaseRenderer::setupScreen() {
    view.setupScreen();
    stateChanged(Projection | ModelView);
}

void ofBaseRenderer::popView() {
    // Reports nothing when the stack was empty, since the view did not change.
    if (view.popView()) stateChanged(Viewport | Projection | ModelView);
}

void ofBaseRenderer::setProjectionMatrix(const glm::mat4& projection) {
    view.setProjection(projection);
    stateChanged(Projection);
}

void ofBaseRenderer::setModelViewMatrix(const glm::mat4& modelView) {
    view.setModelView(modelView);
    stateChanged(ModelView);
}

void ofBaseRenderer::popMatrix() {
    if (view.popMatrix()) stateChanged(ModelView);
}

void ofBaseRenderer::translate(float x, float y, float z) {
    view.translate(x, y, z);
    stateChanged(ModelView);
}

void ofBaseRenderer::setDepthMask(bool enabled) {
    depthMask = enabled;
    stateChanged(DepthMask);
}
