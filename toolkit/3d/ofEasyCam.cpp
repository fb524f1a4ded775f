#include "ofEasyCam.h"

#include "ofUtils.h"

ofEasyCam::ofEasyCam() { storePose(); }

void ofEasyCam::begin(ofRectangle requested) {
    ofCamera::begin(requested);
    state.viewport = viewport;
    if (listeners.empty()) {
        hookListeners();
        distancePending = true;
    }
}

float ofEasyCam::getDistance() const { return glm::length(position - state.pose.target); }

void ofEasyCam::update(ofEventArgs&) {
    loadPose();
    if (distancePending) {
        distancePending = false;
        of::priv::takeDistance(state, getImagePlaneDistance(state.viewport));
    }
    of::priv::updateCamera(state);
    storePose();
}

void ofEasyCam::mousePressed(ofMouseEventArgs& mouse) {
    // Only the events the camera hooked onto call it: their keys say whether it pans.
    pressCountAtPress = pressCount();
    const bool panKeyHeld = hookedEvents && hookedEvents->getKeyPressed(panKey);
    loadPose();
    of::priv::pressCamera(state, glm::vec2(mouse.x, mouse.y), mouse.button, panKeyHeld);
}

void ofEasyCam::mouseDragged(ofMouseEventArgs& mouse) {
    loadPose();
    dropUnseenPress();
    of::priv::dragCamera(state, glm::vec2(mouse.x, mouse.y));
    storePose();
}

void ofEasyCam::mouseReleased(ofMouseEventArgs& mouse) {
    loadPose();
    dropUnseenPress();
    of::priv::releaseCamera(state, glm::vec2(mouse.x, mouse.y), ofGetElapsedTimeMillis());
    storePose();
}

void ofEasyCam::mouseScrolled(ofMouseEventArgs& mouse) {
    of::priv::scrollCamera(state, mouse.scrollY);
}

uint64_t ofEasyCam::pressCount() const { return hookedEvents ? hookedEvents->getMousePressCount() : 0; }

void ofEasyCam::dropUnseenPress() {
    // A later press went to a listener ahead of the camera (the panel) and was taken
    // there: the press the camera holds ended out of its sight, so its drags and its
    // release belong to that other press.
    if (pressCount() != pressCountAtPress) of::priv::abandonDrag(state);
}

void ofEasyCam::hookListeners() {
    ofCoreEvents& events = ofEvents();
    hookedEvents = &events;
    constexpr int priority = OF_EVENT_ORDER_AFTER_APP;
    listeners.push_back(events.update.newListener(this, &ofEasyCam::update, priority));
    listeners.push_back(events.mouseDragged.newListener(this, &ofEasyCam::mouseDragged, priority));
    listeners.push_back(events.mousePressed.newListener(this, &ofEasyCam::mousePressed, priority));
    listeners.push_back(events.mouseReleased.newListener(this, &ofEasyCam::mouseReleased, priority));
    listeners.push_back(events.mouseScrolled.newListener(this, &ofEasyCam::mouseScrolled, priority));
}

void ofEasyCam::loadPose() {
    state.pose.position = position;
    state.pose.orientation = orientation;
}

void ofEasyCam::storePose() {
    position = state.pose.position;
    orientation = state.pose.orientation;
}
