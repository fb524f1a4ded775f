/*
 * Keeps the orbit camera's state as plain functions over EasyCamState. A press chooses the motion
 * and records the pose and pointer at that moment. Each drag rebuilds the pose from the press pose
 * and the total movement since the press, so rounding does not pile up over many drags. A release
 * turns the pointer's last step into inertia, or resets the camera after a quick second release.
 * Wheel steps wait in a queue; each update applies them, then one decayed inertia step, and then
 * marks where the pointer stood for the next last step.
 */
#include "ofEasyCamMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace of::priv {

namespace {

// Taken in the same coordinates as the pointer, so the turn circle and roll angles are measured
// about the viewport's middle.
glm::vec2 viewportCentre(const ofRectangle& viewport) {
    return {viewport.x + viewport.width / 2.0f, viewport.y + viewport.height / 2.0f};
}

// Inertia carries on while any component is still above the threshold.
bool aboveThreshold(const glm::vec3& step) {
    return std::abs(step.x) > inertiaThreshold || std::abs(step.y) > inertiaThreshold ||
           std::abs(step.z) > inertiaThreshold;
}

bool rotates(OrbitMotion motion) { return motion == OrbitMotion::Turn || motion == OrbitMotion::Roll; }

// The pose that the drag gives for the pointer's movement since the press.
OrbitPose dragPose(const EasyCamState& state, glm::vec2 pointer) {
    // For example, with sensitivity 1 and an 800x600 viewport, k is 0.3, so moving 100 pixels
    // right turns -30 degrees about the press pose's y axis.
    const glm::vec2 moved = pointer - state.pressPointer;
    const OrbitPose& press = state.poseAtPress;
    const ofRectangle& viewport = state.viewport;
    const OrbitSettings& settings = state.settings;
    switch (state.motion) {
        case OrbitMotion::Turn: {
            const float k = turnDegreesPerPixel(settings.turnSensitivity, viewport);
            return turned(press, glm::vec3(-moved.y * k, -moved.x * k, 0.0f));
        }
        case OrbitMotion::Roll:
            return turned(press, glm::vec3(0.0f, 0.0f, pointerRollDegrees(state.pressPointer, pointer, viewport)));
        case OrbitMotion::Pan:
            return translated(press, panStep(moved, press.distance(), viewport, settings.panSensitivity));
        case OrbitMotion::Zoom:
            return translated(press, zoomStep(moved.y, press.distance(), viewport, settings.zoomSensitivity));
        case OrbitMotion::None:
            break;
    }
    // With no motion the pose stays as it is.
    return state.pose;
}

// What the pointer's last step (since the camera's last update) carries on as.
glm::vec3 lastStep(const EasyCamState& state, glm::vec2 pointer) {
    // A turn's inertia also keeps the pointer's swing about the centre as roll. Pan and zoom use
    // the distance at the press, so the scale matches the one dragPose used.
    const glm::vec2 moved = pointer - state.pointerAtUpdate;
    const ofRectangle& viewport = state.viewport;
    const OrbitSettings& settings = state.settings;
    const float roll = pointerRollDegrees(state.pointerAtUpdate, pointer, viewport);
    switch (state.motion) {
        case OrbitMotion::Turn: {
            const float k = turnDegreesPerPixel(settings.turnSensitivity, viewport);
            return glm::vec3(-moved.y * k, -moved.x * k, roll);
        }
        case OrbitMotion::Roll:
            return glm::vec3(0.0f, 0.0f, roll);
        case OrbitMotion::Pan:
            return panStep(moved, state.poseAtPress.distance(), viewport, settings.panSensitivity);
        case OrbitMotion::Zoom:
            return zoomStep(moved.y, state.poseAtPress.distance(), viewport, settings.zoomSensitivity);
        case OrbitMotion::None:
            break;
    }
    return glm::vec3(0.0f);
}

}  // namespace

float OrbitPose::distance() const { return glm::length(position - target); }

// Dragging across the viewport's shorter side turns by sensitivity times 180 degrees.
float turnDegreesPerPixel(float sensitivity, const ofRectangle& viewport) {
    return sensitivity * 180.0f / std::min(viewport.width, viewport.height);
}

// Uses the circle inscribed in the shorter side; a press outside it, toward the corners, rolls.
bool insideTurnCircle(glm::vec2 pointer, const ofRectangle& viewport) {
    const float radius = std::min(viewport.width, viewport.height) / 2.0f;
    return glm::length(pointer - viewportCentre(viewport)) <= radius;
}

// Gives the signed angle from one offset to the other about the centre, from the atan2 of their
// cross and dot products, within ±180 degrees.
float pointerRollDegrees(glm::vec2 from, glm::vec2 to, const ofRectangle& viewport) {
    const glm::vec2 centre = viewportCentre(viewport);
    const glm::vec2 a = from - centre, b = to - centre;
    return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

// The step grows with the distance to the target, so far views pan farther, and the epsilon keeps
// it nonzero at distance 0. A drag the full viewport width moves sensitivity times (distance plus
// epsilon), with screen x negated.
glm::vec3 panStep(glm::vec2 movement, float distance, const ofRectangle& viewport, float sensitivity) {
    const float scale = sensitivity * (distance + orbitDistanceEpsilon);
    return glm::vec3(-movement.x * scale / viewport.width, movement.y * scale / viewport.height, 0.0f);
}

// A drag the full viewport height moves sensitivity times (distance plus epsilon) along the
// camera's z axis.
glm::vec3 zoomStep(float movementY, float distance, const ofRectangle& viewport, float sensitivity) {
    return glm::vec3(0.0f, 0.0f, movementY * sensitivity * (distance + orbitDistanceEpsilon) / viewport.height);
}

glm::vec3 wheelStep(float scrollY, float distance, const ofRectangle& viewport, float sensitivity) {
    return zoomStep(scrollY * wheelStepScale, distance, viewport, sensitivity);
}

// The rotation is built in the start pose's own axes and applied about the target, so the position
// orbits at an unchanged distance. Normalizing keeps the orientation a unit quaternion despite
// rounding.
OrbitPose turned(const OrbitPose& from, const glm::vec3& degrees) {
    const glm::quat rotation = glm::angleAxis(glm::radians(degrees.z), from.zAxis()) *
                               glm::angleAxis(glm::radians(degrees.y), from.yAxis()) *
                               glm::angleAxis(glm::radians(degrees.x), from.xAxis());
    OrbitPose result = from;
    result.position = from.target + rotation * (from.position - from.target);
    result.orientation = glm::normalize(rotation * from.orientation);
    return result;
}

// Only the sideways part moves the target, so a z step changes the distance to it.
OrbitPose translated(const OrbitPose& from, const glm::vec3& step) {
    const glm::vec3 sideways = from.xAxis() * step.x + from.yAxis() * step.y;
    OrbitPose result = from;
    result.position = from.position + sideways + from.zAxis() * step.z;
    result.target = from.target + sideways;
    return result;
}

OrbitPose resetPose(float distance) {
    OrbitPose pose;
    pose.position = glm::vec3(0.0f, 0.0f, distance);
    return pose;
}

// The >= check keeps the unsigned subtraction from wrapping when the clock reads earlier than the
// last release.
bool releaseResets(std::optional<uint64_t> lastReleaseMillis, uint64_t nowMillis) {
    return lastReleaseMillis && nowMillis >= *lastReleaseMillis && nowMillis - *lastReleaseMillis <= doubleClickMillis;
}

void pressCamera(EasyCamState& state, glm::vec2 pointer, int button, bool panKeyHeld) {
    // Any press ends the drag still held: its release went elsewhere, and the drags that
    // follow belong to this press, which may move nothing.
    abandonDrag(state);
    // A press outside the viewport leaves the drag abandoned but any inertia running.
    if (!state.viewport.inside(pointer.x, pointer.y)) return;
    OrbitMotion motion = OrbitMotion::None;
    if (button == 0)
        motion = panKeyHeld ? OrbitMotion::Pan
                 : insideTurnCircle(pointer, state.viewport) ? OrbitMotion::Turn
                                                             : OrbitMotion::Roll;
    else if (button == 1)
        motion = OrbitMotion::Pan;
    else if (button == 2)
        motion = OrbitMotion::Zoom;
    if (motion == OrbitMotion::None) return;

    // A new drag takes over from whatever was still moving.
    state.inertiaMotion = OrbitMotion::None;
    state.inertiaStep = glm::vec3(0.0f);
    state.motion = motion;
    state.poseAtPress = state.pose;
    // Resetting pointerAtUpdate makes a quick release measure its last step from the press.
    state.pressPointer = state.pointer = state.pointerAtUpdate = pointer;
}

void dragCamera(EasyCamState& state, glm::vec2 pointer) {
    if (state.motion == OrbitMotion::None) return;
    state.pointer = pointer;
    state.pose = dragPose(state, pointer);
}

void releaseCamera(EasyCamState& state, glm::vec2 pointer, uint64_t nowMillis) {
    // On a reset lastReleaseMillis keeps the earlier release, so a further release soon after that
    // one resets again.
    if (releaseResets(state.lastReleaseMillis, nowMillis)) {
        resetCamera(state);
        return;
    }
    state.lastReleaseMillis = nowMillis;
    if (state.motion == OrbitMotion::None) return;
    // Drags first so the pose reaches the release point; lastStep still reads the pointer from the
    // last update.
    dragCamera(state, pointer);
    state.inertiaMotion = state.motion;
    state.inertiaStep = lastStep(state, pointer);
    state.motion = OrbitMotion::None;
}

void abandonDrag(EasyCamState& state) { state.motion = OrbitMotion::None; }

// Queued so that each scroll uses the pose and viewport of the next update.
void scrollCamera(EasyCamState& state, float scrollY) { state.pendingScrolls.push_back(scrollY); }

void updateCamera(EasyCamState& state) {
    // Each scroll uses the distance left by the one before, so scrolls compound.
    for (float scrollY : state.pendingScrolls)
        state.pose = translated(
            state.pose, wheelStep(scrollY, state.pose.distance(), state.viewport, state.settings.zoomSensitivity));
    state.pendingScrolls.clear();

    if (state.inertiaMotion != OrbitMotion::None) {
        // Decays before applying: with drag 0.9 a step of 10 gives 9, then 8.1, and so on.
        state.inertiaStep *= state.settings.drag;
        state.pose = rotates(state.inertiaMotion) ? turned(state.pose, state.inertiaStep)
                                                  : translated(state.pose, state.inertiaStep);
        if (!aboveThreshold(state.inertiaStep)) {
            state.inertiaMotion = OrbitMotion::None;
            state.inertiaStep = glm::vec3(0.0f);
        }
    }
    // Runs last so the next release's last step covers only movement since this update.
    state.pointerAtUpdate = state.pointer;
}

void resetCamera(EasyCamState& state) {
    state.pose = resetPose(state.resetDistance);
    state.motion = OrbitMotion::None;
    state.inertiaMotion = OrbitMotion::None;
    state.inertiaStep = glm::vec3(0.0f);
    state.pendingScrolls.clear();
}

void takeDistance(EasyCamState& state, float distance) {
    // Places the camera on its own z axis at this distance from the target, keeping its
    // orientation, and keeps the distance for later resets.
    state.pose.position = state.pose.target + state.pose.zAxis() * distance;
    state.resetDistance = distance;
}

bool inertiaRunning(const EasyCamState& state) { return state.inertiaMotion != OrbitMotion::None; }

}  // namespace of::priv
