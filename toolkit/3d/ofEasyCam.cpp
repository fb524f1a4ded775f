#include "ofEasyCam.h"

#include "ofUtils.h"

namespace {
constexpr int listenerPriority = OF_EVENT_ORDER_AFTER_APP;
}

ofEasyCam::ofEasyCam() { storePose(); }

ofEasyCam::~ofEasyCam() { removeListeners(); }

void ofEasyCam::begin(ofRectangle requested) {
    ofCamera::begin(requested);
    state.viewport = viewport;
    if (!hookedEvents) {
        addListeners();
        distancePending = autoDistance;
    }
}

void ofEasyCam::reset() {
    loadPose();
    of::priv::resetCamera(state);
    storePose();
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
    if (!mouseInput) return;
    loadPose();
    of::priv::pressCamera(state, glm::vec2(mouse.x, mouse.y), mouse.button, ofGetKeyPressed(panKey));
}

void ofEasyCam::mouseDragged(ofMouseEventArgs& mouse) {
    if (!mouseInput) return;
    loadPose();
    of::priv::dragCamera(state, glm::vec2(mouse.x, mouse.y));
    storePose();
}

void ofEasyCam::mouseReleased(ofMouseEventArgs& mouse) {
    if (!mouseInput) return;
    loadPose();
    of::priv::releaseCamera(state, glm::vec2(mouse.x, mouse.y), ofGetElapsedTimeMillis());
    storePose();
}

void ofEasyCam::mouseScrolled(ofMouseEventArgs& mouse) {
    if (!mouseInput) return;
    of::priv::scrollCamera(state, mouse.scrollY);
}

namespace {
// The camera's update and mouse listeners, for hooking and unhooking alike.
template <class Apply>
void eachListener(ofCoreEvents& events, Apply apply) {
    apply(events.update, &ofEasyCam::update);
    apply(events.mouseDragged, &ofEasyCam::mouseDragged);
    apply(events.mousePressed, &ofEasyCam::mousePressed);
    apply(events.mouseReleased, &ofEasyCam::mouseReleased);
    apply(events.mouseScrolled, &ofEasyCam::mouseScrolled);
}
}  // namespace

void ofEasyCam::addListeners() {
    hookedEvents = &ofEvents();
    eachListener(*hookedEvents, [this](auto& event, auto method) { ofAddListener(event, this, method, listenerPriority); });
}

void ofEasyCam::removeListeners() {
    // A window that has gone away took its events with it; only the current events (the
    // window's, or the fallback ones) are known to be alive still.
    if (!hookedEvents || hookedEvents != &ofEvents()) return;
    eachListener(*hookedEvents, [this](auto& event, auto method) { ofRemoveListener(event, this, method, listenerPriority); });
    hookedEvents = nullptr;
}

void ofEasyCam::loadPose() {
    state.pose.position = position;
    state.pose.orientation = orientation;
}

void ofEasyCam::storePose() {
    position = state.pose.position;
    orientation = state.pose.orientation;
}
