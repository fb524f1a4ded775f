#pragma once
// The orbit camera driven by the mouse: turn about the target with the left button
// (roll when pressed near the corners), pan with the middle button or with the pan
// key held, zoom with the right button or the wheel; a quick second click resets it.
// Its behaviour lives in ofEasyCamMath; this class feeds it from the window's events.
// Buttons count as the window reports them: no Control-click or Alt-click stand-ins.

#include "ofCamera.h"
#include "ofEasyCamMath.h"
#include "ofEvents.h"

class ofEasyCam : public ofCamera {
public:
    ofEasyCam();
    // The listeners hold the camera's address.
    ofEasyCam(const ofEasyCam&) = delete;
    ofEasyCam& operator=(const ofEasyCam&) = delete;

    // The first begin hooks the camera onto the current window's events.
    void begin(ofRectangle viewport = ofRectangle()) override;

    const glm::vec3& getTarget() const { return state.pose.target; }
    float getDistance() const;
    float getResetDistance() const { return state.resetDistance; }

    float getDrag() const { return state.settings.drag; }
    float getRotationSensitivity() const { return state.settings.turnSensitivity; }
    float getTranslationSensitivity() const { return state.settings.panSensitivity; }
    float getZoomSensitivity() const { return state.settings.zoomSensitivity; }
    char getTranslationKey() const { return panKey; }

    bool isInertiaRunning() const { return of::priv::inertiaRunning(state); }
    const of::priv::EasyCamState& getState() const { return state; }

    // The listeners, hooked at priority 200 by the first begin.
    void update(ofEventArgs& args);
    void mouseDragged(ofMouseEventArgs& mouse);
    void mousePressed(ofMouseEventArgs& mouse);
    void mouseReleased(ofMouseEventArgs& mouse);
    void mouseScrolled(ofMouseEventArgs& mouse);

private:
    // On the events current at the first begin; they go with the camera.
    void hookListeners();
    // The node's placement and the state's pose describe the same camera; the node is
    // what the renderer and callers see.
    void loadPose();
    void storePose();
    // The count of presses on the events the camera hooked onto, and the drag's end when
    // a press there since the camera's own was taken by someone else.
    uint64_t pressCount() const;
    void dropUnseenPress();

    of::priv::EasyCamState state;
    char panKey = 'm';
    bool distancePending = false;
    uint64_t pressCountAtPress = 0;
    // Only read from the listeners, which those events call while they exist.
    const ofCoreEvents* hookedEvents = nullptr;
    std::vector<ofEventListener> listeners;
};
