#pragma once
// The view that a renderer draws with: the window's size, the viewport, the projection
// and model-view matrices, and the stacks that save them. The base renderer keeps the
// one view of every renderer, so that what a test sees on the recording renderer is what
// the GL renderer loads into OpenGL; the GL renderer only adds the loading.

#include <vector>

#include <glm/mat4x4.hpp>

#include "ofRectangle.h"

class ofViewState {
public:
    ofViewState();

    // A window of width x height pixels: both stacks emptied and the viewport the whole
    // window; the matrices stay.
    void setWindow(int width, int height);
    // A frame: setWindow, then window coordinates (setupScreen).
    void startFrame(int width, int height);
    // Whatever is still pushed is dropped.
    void finishFrame();
    int getWindowWidth() const { return windowWidth; }
    int getWindowHeight() const { return windowHeight; }

    // In window pixels, y down. A zero rectangle stands for the whole window.
    const ofRectangle& getViewport() const { return view.viewport; }
    void setViewport(const ofRectangle& rect);
    // Window coordinates for the current viewport: origin top left, y down, one unit per
    // pixel; the model-view becomes the identity.
    void setupScreen();

    // Saves and restores viewport, projection and model-view together. A pop with
    // nothing saved changes nothing and returns false.
    void pushView() { viewStack.push_back(view); }
    bool popView();

    const glm::mat4& getProjection() const { return view.projection; }
    const glm::mat4& getModelView() const { return view.modelView; }
    void setProjection(const glm::mat4& projection) { view.projection = projection; }
    void setModelView(const glm::mat4& modelView) { view.modelView = modelView; }

    // The model-view stack; a pop with nothing saved changes nothing and returns false.
    void pushMatrix() { matrixStack.push_back(view.modelView); }
    bool popMatrix();
    void translate(float x, float y, float z);

private:
    struct View {
        ofRectangle viewport;
        glm::mat4 projection{1.0f};
        glm::mat4 modelView{1.0f};
    };
    View view;
    std::vector<View> viewStack;
    std::vector<glm::mat4> matrixStack;
    int windowWidth = 0, windowHeight = 0;
};
