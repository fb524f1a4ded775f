/*
 * Stands in for a display window: it keeps the asked-for size, runs update then draw through the
 * current renderer, and raises a resize event when reshaped.
 */
#include "ofAppBaseWindow.h"
#include "ofRenderer.h"

void ofAppNoWindow::setup(const ofWindowSettings& settings) {
    width = settings.width;
    height = settings.height;
}

void ofAppNoWindow::update() {
    coreEvents.notifyUpdate();
    visible = true;
}

void ofAppNoWindow::draw() {
    ofBaseRenderer& renderer = ofGetCurrentRenderer();
    renderer.startRender(width, height);
    coreEvents.notifyDraw();
    renderer.finishRender();
}

void ofAppNoWindow::setWindowShape(int w, int h) {
    width = w;
    height = h;
    coreEvents.notifyWindowResized(w, h);
}
