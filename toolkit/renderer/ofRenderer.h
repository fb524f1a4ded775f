#pragma once
// The renderer: the only way toolkit code draws. The GL renderer (toolkit/gl, which only
// the app module links) turns these calls into OpenGL; until a window installs it, the
// current renderer is one that draws nothing. The tests' recording renderer
// (tests/support) keeps the calls as a list.

#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "ofColor.h"
#include "ofGraphicsTypes.h"
#include "ofRectangle.h"
#include "ofVec3f.h"
#include "ofViewState.h"

class ofBaseRenderer {
public:
    virtual ~ofBaseRenderer() = default;

    // Frame: the window's viewport, window coordinates (origin top left, y down, one
    // unit per pixel), cleared to the background colour.
    void startRender(int width, int height);
    // Whatever is still pushed is dropped.
    void finishRender() { view.finishFrame(); }

    // The viewport in window pixels, y down. A zero rectangle stands for the whole window.
    ofRectangle getCurrentViewport() const { return view.getViewport(); }
    void viewport(const ofRectangle& rect);
    // Window coordinates for the current viewport.
    void setupScreen();
    // Saves and restores viewport, projection and model-view together.
    void pushView() { view.pushView(); }
    void popView();
    void setProjectionMatrix(const glm::mat4& projection);
    void setModelViewMatrix(const glm::mat4& modelView);
    glm::mat4 getProjectionMatrix() const { return view.getProjection(); }
    glm::mat4 getModelViewMatrix() const { return view.getModelView(); }

    // The model-view stack.
    void pushMatrix() { view.pushMatrix(); }
    void popMatrix();
    void translate(float x, float y, float z);

    // Whether drawing writes the depth buffer.
    bool getDepthMask() const { return depthMask; }
    void setDepthMask(bool enabled);

    // One draw call from client arrays. Colours may be null, else there is one per vertex;
    // indices are used when numIndices is above 0, and each is below numVertices. The
    // caller makes sure of both (the mesh checks when it changes, not at every frame).
    virtual void draw(ofPrimitiveMode mode, const ofVec3f* vertices, size_t numVertices, const ofFloatColor* colors,
                      const ofIndexType* indices, size_t numIndices) = 0;

    // Panel shapes, in the current coordinates (window coordinates while the panel draws).
    virtual void drawRectangle(const ofRectangle& rect, const ofColor& color) = 0;
    virtual void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c, const ofColor& color) = 0;
    // Text whose baseline starts at (x, y).
    virtual void drawString(const std::string& text, float x, float y, const ofColor& color) = 0;
    // The advance of the text in pixels.
    virtual float getStringWidth(const std::string& text) const = 0;

protected:
    // The parts of the state that a change touched.
    enum StatePart : unsigned { Viewport = 1u, Projection = 2u, ModelView = 4u, DepthMask = 8u };
    // Called after every change of the view or of the depth-write switch, with the parts
    // that changed; a renderer that keeps a copy elsewhere (the GL renderer, in GL)
    // loads them there. A push changes nothing and calls nothing.
    virtual void stateChanged(unsigned /*parts*/) {}
    // Called by startRender once the frame's view is set and loaded: the clear.
    virtual void clearFrame() {}
    // The size of the window before the first frame, all of it the viewport.
    void setWindow(int width, int height) { view.setWindow(width, height); }
    const ofViewState& viewState() const { return view; }

private:
    ofViewState view;
    bool depthMask = true;
};

// The current renderer; before a window gives its own, and after it goes, one that keeps
// the view but draws nothing and measures all text as 0 pixels wide.
ofBaseRenderer& ofGetCurrentRenderer();

namespace of::priv {
// Null puts back the renderer that draws nothing.
void setCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer);
std::shared_ptr<ofBaseRenderer> getCurrentRendererPtr();
}  // namespace of::priv
