#pragma once
// The orbit camera's behaviour as plain functions of its state and of the pointer:
// no GL, no events. The camera's mouse handlers only feed these, so tests drive them
// directly. Pointer positions are window pixels, y down.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "ofRectangle.h"

namespace of::priv {

// Keeps the pan and zoom steps from vanishing when the camera sits on its target.
constexpr float orbitDistanceEpsilon = std::numeric_limits<float>::epsilon();
// Inertia stops once every step is at most this in size.
constexpr float inertiaThreshold = 1e-6f;
// A release at most this long after the last recorded one resets the view.
constexpr uint64_t doubleClickMillis = 199;
// Scroll units are much coarser than pixels of a drag.
constexpr float wheelStepScale = 30.0f;

struct OrbitPose {
    glm::vec3 target{0.0f};
    glm::vec3 position{0.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 xAxis() const { return orientation * glm::vec3(1, 0, 0); }
    glm::vec3 yAxis() const { return orientation * glm::vec3(0, 1, 0); }
    glm::vec3 zAxis() const { return orientation * glm::vec3(0, 0, 1); }
    float distance() const;
};

// Degrees of turn per pixel of drag: a drag across the viewport's shorter side turns
// 180 degrees at sensitivity 1.
float turnDegreesPerPixel(float sensitivity, const ofRectangle& viewport);
// Whether a press here turns (inside the circle on the shorter side) or rolls.
bool insideTurnCircle(glm::vec2 pointer, const ofRectangle& viewport);
// The angle through which the pointer turned about the viewport's centre, in degrees;
// positive is clockwise on screen, so that a roll by it carries the picture along.
float pointerRollDegrees(glm::vec2 from, glm::vec2 to, const ofRectangle& viewport);

// Steps along the camera's own x, y and z axes for a pointer movement, scaled by the
// distance to the target so that the picture follows the pointer at any distance.
glm::vec3 panStep(glm::vec2 movement, float distance, const ofRectangle& viewport, float sensitivity);
glm::vec3 zoomStep(float movementY, float distance, const ofRectangle& viewport, float sensitivity);
glm::vec3 wheelStep(float scrollY, float distance, const ofRectangle& viewport, float sensitivity);

// Turns the camera about its target by the three angles (degrees) about the pose's own
// x, y and z axes, x first.
OrbitPose turned(const OrbitPose& from, const glm::vec3& degrees);
// Moves the camera by the step along the pose's own axes; the target follows the x and
// y parts (panning), while z brings the camera nearer or farther (zooming).
OrbitPose translated(const OrbitPose& from, const glm::vec3& step);
// Target at the origin, camera on the z axis at the distance, facing it, unrotated.
OrbitPose resetPose(float distance);

bool releaseResets(std::optional<uint64_t> lastReleaseMillis, uint64_t nowMillis);

enum class OrbitMotion { None, Turn, Roll, Pan, Zoom };

struct OrbitSettings {
    float drag = 0.9f;
    float turnSensitivity = 1.0f;
    float panSensitivity = 0.5f;
    float zoomSensitivity = 0.7f;
};

struct EasyCamState {
    OrbitPose pose;
    OrbitSettings settings;
    ofRectangle viewport;        // the one the camera was last begun with
    float resetDistance = 0.0f;  // taken once, by the automatic distance

    // The drag under way, measured from its press.
    OrbitMotion motion = OrbitMotion::None;
    OrbitPose poseAtPress;
    glm::vec2 pressPointer{0.0f};
    glm::vec2 pointer{0.0f};           // latest position seen
    glm::vec2 pointerAtUpdate{0.0f};   // position at the camera's last update

    // Movement carried on after a release: angles for Turn and Roll, steps otherwise.
    OrbitMotion inertiaMotion = OrbitMotion::None;
    glm::vec3 inertiaStep{0.0f};

    std::optional<uint64_t> lastReleaseMillis;
    std::vector<float> pendingScrolls;  // applied, in order, by the next update
};

// Button numbers: left 0, middle 1, right 2. Every press ends the drag under way; one
// outside the viewport, or with another button, starts none.
void pressCamera(EasyCamState& state, glm::vec2 pointer, int button, bool panKeyHeld);
void dragCamera(EasyCamState& state, glm::vec2 pointer);
void releaseCamera(EasyCamState& state, glm::vec2 pointer, uint64_t nowMillis);
// Forgets the drag under way where it stands, with no inertia: its press has ended
// without the camera seeing the release.
void abandonDrag(EasyCamState& state);
void scrollCamera(EasyCamState& state, float scrollY);
// Once per frame: pending wheel steps, then one step of inertia.
void updateCamera(EasyCamState& state);
void resetCamera(EasyCamState& state);
// Moves the camera out along its z axis to the distance and keeps it for resets.
void takeDistance(EasyCamState& state, float distance);
bool inertiaRunning(const EasyCamState& state);

}  // namespace of::priv
