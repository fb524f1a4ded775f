/*
 * Keeps the view a renderer draws with: the window size, the current viewport and matrices, and
 * the stacks that pushes fill. setWindow drops both stacks and resets the viewport. startFrame
 * then adds window coordinates. Pops return false on an empty stack so the renderer knows whether
 * to report a change.
 */
#include "ofViewState.h"

#include <glm/gtc/matrix_transform.hpp>

ofViewState::ofViewState() {
    // Deeper than anything the program nests, so that no frame allocates.
    viewStack.reserve(8);
    matrixStack.reserve(32);
}

void ofViewState::setWindow(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    finishFrame();
    view.viewport = ofRectangle(0, 0, float(width), float(height));
}

void ofViewState::startFrame(int width, int height) {
    setWindow(width, height);
    setupScreen();
}

void ofViewState::finishFrame() {
    viewStack.clear();
    matrixStack.clear();
}

void ofViewState::setViewport(const ofRectangle& rect) {
    // A zero rectangle takes the stored window size: after setWindow(800, 600) it becomes 0, 0,
    // 800, 600.
    view.viewport = rect.isZero() ? ofRectangle(0, 0, float(windowWidth), float(windowHeight)) : rect;
}

void ofViewState::setupScreen() {
    // Top 0 and bottom height flip y. For a 600-high viewport, y = 0 maps to the top edge and y =
    // 600 to the bottom.
    view.projection = glm::ortho(0.0f, view.viewport.width, view.viewport.height, 0.0f, -1.0f, 1.0f);
    view.modelView = glm::mat4(1.0f);
}

bool ofViewState::popView() {
    if (viewStack.empty()) return false;
    view = viewStack.back();
    viewStack.pop_back();
    return true;
}

bool ofViewState::popMatrix() {
    if (matrixStack.empty()) return false;
    view.modelView = matrixStack.back();
    matrixStack.pop_back();
    return true;
}

void ofViewState::translate(float x, float y, float z) {
    view.modelView = glm::translate(view.modelView, glm::vec3(x, y, z));
}
