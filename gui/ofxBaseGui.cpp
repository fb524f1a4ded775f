#include "ofxBaseGui.h"

#include "ofUtils.h"
#include "ofXml.h"

ofxBaseGui::~ofxBaseGui() { unregisterMouseEvents(); }

void ofxBaseGui::draw() {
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
    ofCoreEvents& events = ofEvents();
    const int priority = OF_EVENT_ORDER_BEFORE_APP;
    ofAddListener(events.mouseMoved, this, &ofxBaseGui::mouseMoved, priority);
    ofAddListener(events.mousePressed, this, &ofxBaseGui::mousePressed, priority);
    ofAddListener(events.mouseDragged, this, &ofxBaseGui::mouseDragged, priority);
    ofAddListener(events.mouseReleased, this, &ofxBaseGui::mouseReleased, priority);
    ofAddListener(events.mouseScrolled, this, &ofxBaseGui::mouseScrolled, priority);
    ofAddListener(events.mouseEntered, this, &ofxBaseGui::mouseEntered, priority);
    ofAddListener(events.mouseExited, this, &ofxBaseGui::mouseExited, priority);
    registeredForMouse = true;
}

void ofxBaseGui::unregisterMouseEvents() {
    if (!registeredForMouse) return;
    ofCoreEvents& events = ofEvents();
    const int priority = OF_EVENT_ORDER_BEFORE_APP;
    ofRemoveListener(events.mouseMoved, this, &ofxBaseGui::mouseMoved, priority);
    ofRemoveListener(events.mousePressed, this, &ofxBaseGui::mousePressed, priority);
    ofRemoveListener(events.mouseDragged, this, &ofxBaseGui::mouseDragged, priority);
    ofRemoveListener(events.mouseReleased, this, &ofxBaseGui::mouseReleased, priority);
    ofRemoveListener(events.mouseScrolled, this, &ofxBaseGui::mouseScrolled, priority);
    ofRemoveListener(events.mouseEntered, this, &ofxBaseGui::mouseEntered, priority);
    ofRemoveListener(events.mouseExited, this, &ofxBaseGui::mouseExited, priority);
    registeredForMouse = false;
}

void ofxBaseGui::saveToFile(const std::string& filename) {
    if (!serializer) return;
    serializer->load(filename);
    serializer->serialize(getParameter());
    serializer->save(filename);
}

void ofxBaseGui::loadFromFile(const std::string& filename) {
    if (!serializer) return;
    serializer->load(filename);
    serializer->deserialize(getParameter());
}
