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

namespace {
// The panel's seven mouse listeners, for registering and unregistering alike.
template <class Apply>
void eachMouseListener(ofCoreEvents& events, Apply apply) {
    apply(events.mouseMoved, &ofxBaseGui::mouseMoved);
    apply(events.mousePressed, &ofxBaseGui::mousePressed);
    apply(events.mouseDragged, &ofxBaseGui::mouseDragged);
    apply(events.mouseReleased, &ofxBaseGui::mouseReleased);
    apply(events.mouseScrolled, &ofxBaseGui::mouseScrolled);
    apply(events.mouseEntered, &ofxBaseGui::mouseEntered);
    apply(events.mouseExited, &ofxBaseGui::mouseExited);
}
}  // namespace

void ofxBaseGui::registerMouseEvents() {
    eachMouseListener(ofEvents(), [this](auto& event, auto method) {
        ofAddListener(event, this, method, OF_EVENT_ORDER_BEFORE_APP);
    });
    registeredForMouse = true;
}

void ofxBaseGui::unregisterMouseEvents() {
    if (!registeredForMouse) return;
    eachMouseListener(ofEvents(), [this](auto& event, auto method) {
        ofRemoveListener(event, this, method, OF_EVENT_ORDER_BEFORE_APP);
    });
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
