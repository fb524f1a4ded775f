/*
 * Shared behaviour of every control. draw records the frame it ran in, rebuilds cached geometry
 * only when a setter has marked it stale, then renders. The recorded frame decides whether a
 * control listening on the window answers the mouse. Mouse listeners live in a vector, so clearing
 * it detaches them all. Settings go through whatever serializer an owner has set.
 */
#include "ofxBaseGui.h"

#include "ofUtils.h"
#include "ofXml.h"

void ofxBaseGui::draw() {
    // Recorded before the stale check: drawn at frame 10, isGuiDrawing holds at frames 10 and 11
    // and fails from 12.
    drawnFrame = ofGetFrameNum();
    everDrawn = true;
    if (needsRedraw) {
        generateDraw();
        needsRedraw = false;
    }
    render();
}

bool ofxBaseGui::isGuiDrawing() const {
    // Unsigned: a frame counter reset below the recorded frame counts as not drawn.
    return everDrawn && ofGetFrameNum() - drawnFrame < 2;
}

void ofxBaseGui::setPosition(float x, float y) {
    b.x = x;
    b.y = y;
    setNeedsRedraw();
}

void ofxBaseGui::setSize(float width, float height) {
    b.width = width;
    b.height = height;
    setNeedsRedraw();
}

void ofxBaseGui::registerMouseEvents() {
    // Registering again moves the listeners to the current events, last of their priority.
    unregisterMouseEvents();
    ofCoreEvents& events = ofEvents();
    constexpr int priority = OF_EVENT_ORDER_BEFORE_APP;
    mouseListeners.push_back(events.mouseMoved.newListener(this, &ofxBaseGui::mouseMoved, priority));
    mouseListeners.push_back(events.mousePressed.newListener(this, &ofxBaseGui::mousePressed, priority));
    mouseListeners.push_back(events.mouseDragged.newListener(this, &ofxBaseGui::mouseDragged, priority));
    mouseListeners.push_back(events.mouseReleased.newListener(this, &ofxBaseGui::mouseReleased, priority));
    mouseListeners.push_back(events.mouseScrolled.newListener(this, &ofxBaseGui::mouseScrolled, priority));
    mouseListeners.push_back(events.mouseEntered.newListener(this, &ofxBaseGui::mouseEntered, priority));
    mouseListeners.push_back(events.mouseExited.newListener(this, &ofxBaseGui::mouseExited, priority));
}

void ofxBaseGui::unregisterMouseEvents() { mouseListeners.clear(); }

void ofxBaseGui::saveToFile(const std::string& filename) {
    // Controls with no serializer, which only a panel sets, neither save nor load.
    if (!serializer) return;
    // The file is read first so the serialized values go into its existing document before it is
    // written back.
    serializer->load(filename);
    serializer->serialize(getParameter());
    serializer->save(filename);
}

void ofxBaseGui::loadFromFile(const std::string& filename) {
    if (!serializer) return;
    serializer->load(filename);
    serializer->deserialize(getParameter());
}
