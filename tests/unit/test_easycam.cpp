// The orbit camera: its math driven directly, and the camera itself driven through the
// window events, drawing into the recording renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "RecordingRenderer.h"
#include "ofEasyCam.h"
#include "ofEasyCamMath.h"
#include "ofEvents.h"
#include "ofRenderer.h"
#include "ofUtils.h"

namespace {

using of::priv::EasyCamState;
using of::priv::OrbitMotion;

// Single-precision machine epsilon; the expected pan and zoom scales below add it to the distance,
// as in 0.5 * (D + epsilon) / 1000 per pixel.
constexpr float epsilon = 1.1920929e-7f;
// Positions are some hundreds of units; single precision keeps them to about 1e-4.
constexpr float positionTolerance = 2e-3f;
// SetUp pins the clock here, far enough from zero that the reset cases can place a release 1000
// milliseconds earlier, at 9000, without wrapping the unsigned count.
constexpr uint64_t startMillis = 10000;

// Checks each axis on its own so that a failure names the component; unit axes pass tighter
// tolerances (1e-5, 1e-6) than positions do.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = positionTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where a world point lands in window pixels (y down) through the renderer's matrices.
glm::vec2 onScreen(const glm::vec3& world, const ofBaseRenderer& renderer) {
    // Clip coordinates come from projection times model view, the order in which the renderer
    // applies them; dividing by w gives normalised coordinates from -1 to 1.
    const glm::vec4 clip = renderer.getProjectionMatrix() * renderer.getModelViewMatrix() * glm::vec4(world, 1.0f);
    const ofRectangle viewport = renderer.getCurrentViewport();
    // Maps -1..1 onto the viewport and flips y, since normalised y runs up and window y runs down.
    // For example, the target seen from a camera at (0, 0, D) has x and y of 0 and lands at (500,
    // 500) in a 1000-pixel window.
    return {viewport.x + (clip.x / clip.w + 1.0f) / 2.0f * viewport.width,
            viewport.y + (1.0f - clip.y / clip.w) / 2.0f * viewport.height};
}

// A window-sized recording renderer, the fallback window events and a pinned clock.
class CameraTest : public ::testing::Test {
protected:
    // The camera draws through the current renderer, so the recorder is installed before begin
    // runs; the pinned clock fixes the time each release is compared against.
    void SetUp() override {
        of::priv::setCurrentRenderer(recorder);
        recorder->startRender(1000, 1000);
        of::priv::setElapsedTimeMillisOverride(startMillis);
    }

    // As the program's first two frames leave it: begun once, then updated.
    void start(ofEasyCam& camera, ofRectangle viewport = ofRectangle()) {
        // The first begin hooks the listeners, and only the update after it gives the camera its
        // distance, so after this call the camera sits at (0, 0, 866.0254) facing the origin.
        camera.begin(viewport);
        camera.end();
        ofEvents().notifyUpdate();
    }
    // Leaves the button held: without a release there is neither inertia nor a reset check, so
    // each test calls release itself when it needs one.
    static void drag(glm::vec2 from, glm::vec2 to, int button) {
        ofEvents().notifyMousePressed(int(from.x), int(from.y), button);
        ofEvents().notifyMouseDragged(int(to.x), int(to.y), button);
    }
    // The clock is set before the release because the release reads it to decide whether this is a
    // second click close enough to the last to reset the view.
    static void release(glm::vec2 at, int button, uint64_t millis) {
        of::priv::setElapsedTimeMillisOverride(millis);
        ofEvents().notifyMouseReleased(int(at.x), int(at.y), button);
    }

    // Shared because setCurrentRenderer takes shared ownership; the same recorder is read back for
    // viewport and matrices.
    std::shared_ptr<ofRecordingRenderer> recorder = std::make_shared<ofRecordingRenderer>();
    // 1000 pixels at 60 degrees, the float nearest to 866.02540378.
    const float distance = 866.0254f;
};

// A camera that has never begun: it sits on its target at the origin with no rotation, and both
// clipping planes stay at zero until begin sets them.
TEST_F(CameraTest, StartsAtItsTargetWithTheDefaultSettings) {
    ofEasyCam camera;
    EXPECT_EQ(camera.getTarget(), glm::vec3(0.0f));
    EXPECT_EQ(camera.getPosition(), glm::vec3(0.0f));
    EXPECT_EQ(camera.getOrientation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera.getFov(), 60.0f);
    EXPECT_EQ(camera.getNearClip(), 0.0f);
    EXPECT_EQ(camera.getFarClip(), 0.0f);
    EXPECT_EQ(camera.getDrag(), 0.9f);
    EXPECT_EQ(camera.getRotationSensitivity(), 1.0f);
    EXPECT_EQ(camera.getTranslationSensitivity(), 0.5f);
    EXPECT_EQ(camera.getZoomSensitivity(), 0.7f);
    EXPECT_EQ(camera.getTranslationKey(), 'm');
}

TEST_F(CameraTest, FirstBeginHooksFiveListenersAt200AndDestructionUnhooksThem) {
    ofCoreEvents& events = ofEvents();
    // The counts of the five hooked events, in a fixed order, so that one vector comparison covers
    // all of them.
    auto sizes = [&] {
        return std::vector<size_t>{events.update.size(), events.mouseDragged.size(), events.mousePressed.size(),
                                   events.mouseReleased.size(), events.mouseScrolled.size()};
    };
    // Removes each handler at the given priority; a removal at a priority it was not added at
    // finds nothing.
    auto removeAll = [&](ofEasyCam& camera, int priority) {
        ofRemoveListener(events.update, &camera, &ofEasyCam::update, priority);
        ofRemoveListener(events.mouseDragged, &camera, &ofEasyCam::mouseDragged, priority);
        ofRemoveListener(events.mousePressed, &camera, &ofEasyCam::mousePressed, priority);
        ofRemoveListener(events.mouseReleased, &camera, &ofEasyCam::mouseReleased, priority);
        ofRemoveListener(events.mouseScrolled, &camera, &ofEasyCam::mouseScrolled, priority);
    };
    const std::vector<size_t> before = sizes();
    std::vector<size_t> hooked = before;
    // One extra registration on each of the five events is what a hooked camera should show.
    for (size_t& size : hooked) ++size;
    {
        ofEasyCam camera;
        EXPECT_EQ(sizes(), before) << "nothing is hooked before the first begin";
        camera.begin(ofRectangle());
        camera.end();
        camera.begin(ofRectangle());
        camera.end();
        // The second begin must not register again, or every event would move the camera twice.
        EXPECT_EQ(sizes(), hooked) << "one registration each, however many begins";
        // A removal finds a registration only by its member and its priority.
        removeAll(camera, OF_EVENT_ORDER_APP);
        // Removal at OF_EVENT_ORDER_APP leaves all five, so the camera did not register there.
        EXPECT_EQ(sizes(), hooked);
        removeAll(camera, OF_EVENT_ORDER_AFTER_APP);
        // Removal at OF_EVENT_ORDER_AFTER_APP clears them, the priority of 200 in the test name.
        EXPECT_EQ(sizes(), before);
    }
    {
        // Begun but never removed by hand: only its destruction can take these registrations away.
        ofEasyCam camera;
        camera.begin(ofRectangle());
        camera.end();
    }
    EXPECT_EQ(sizes(), before) << "a destroyed camera leaves nothing behind";
}

TEST_F(CameraTest, UpdatesAfterListenersAt199AndBeforeThoseAt201) {
    // Records the camera's z when its own update runs, to show whether the camera updated before
    // it.
    struct Probe {
        const ofEasyCam* camera;
        float seenZ = -1.0f;
        void update(ofEventArgs&) { seenZ = camera->getPosition().z; }
    };
    ofEasyCam camera;
    Probe before{&camera}, after{&camera};
    // At 199 the probe runs ahead of the camera's listener at 200, and at 201 after it.
    ofAddListener(ofEvents().update, &before, &Probe::update, 199);
    ofAddListener(ofEvents().update, &after, &Probe::update, 201);
    start(camera);
    ofRemoveListener(ofEvents().update, &before, &Probe::update, 199);
    ofRemoveListener(ofEvents().update, &after, &Probe::update, 201);
    // The probe at 199 still sees the camera on its target, because the distance is only taken in
    // the camera's own update.
    EXPECT_EQ(before.seenZ, 0.0f);
    EXPECT_EQ(after.seenZ, distance);
}

// Expected clips are the image-plane distance for the window height (height / 2 / tan 30 degrees:
// 866.0254 for 1000, 779.42286 for 900) divided by 100 and multiplied by 10.
struct ViewportCase {
    int width, height;
    float nearClip, farClip;
};

class CameraBegin : public CameraTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(CameraBegin, LoadsItsViewAndEndRestoresTheWindowView) {
    const ViewportCase c = GetParam();
    recorder->startRender(c.width, c.height);
    // The window's own matrices, kept to check that end puts them back.
    const glm::mat4 screenProjection = recorder->getProjectionMatrix();
    const glm::mat4 screenModelView = recorder->getModelViewMatrix();

    ofEasyCam camera;
    // An empty rectangle stands for the whole window, as the viewport check after it shows.
    camera.begin(ofRectangle());
    EXPECT_EQ(camera.getNearClip(), c.nearClip);
    EXPECT_EQ(camera.getFarClip(), c.farClip);
    EXPECT_EQ(recorder->getCurrentViewport(), ofRectangle(0, 0, float(c.width), float(c.height)));
    const glm::mat4 perspective =
        glm::perspective(glm::radians(60.0f), float(c.width) / float(c.height), c.nearClip, c.farClip);
    const glm::mat4 projection = recorder->getProjectionMatrix();
    // Compared element by element with a tolerance, since the camera's perspective need not be
    // built by the same float steps as glm::perspective.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(projection[column][row], perspective[column][row], 1e-5f);
    // No update has run, so the camera is still unplaced and its view is the identity.
    EXPECT_EQ(recorder->getModelViewMatrix(), glm::mat4(1.0f)) << "a camera at the origin, unrotated";
    camera.end();

    // After end, viewport, projection and model view must all match what they were before begin.
    EXPECT_EQ(recorder->getCurrentViewport(), ofRectangle(0, 0, float(c.width), float(c.height)));
    EXPECT_EQ(recorder->getProjectionMatrix(), screenProjection);
    EXPECT_EQ(recorder->getModelViewMatrix(), screenModelView);
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraBegin,
                         ::testing::Values(ViewportCase{1000, 1000, 8.660254f, 8660.254f},
                                           ViewportCase{1600, 900, 7.7942286f, 7794.2286f}));

TEST_F(CameraTest, ModelViewIsTheInverseOfThePlacement) {
    ofEasyCam camera;
    start(camera);
    drag({500, 500}, {700, 380}, OF_MOUSE_BUTTON_LEFT);  // turned both ways
    camera.begin(ofRectangle());
    // Model view times the camera's placement must be the identity: the view undoes the placement
    // exactly, after a drag that turned it about both axes.
    const glm::mat4 product = recorder->getModelViewMatrix() * camera.getGlobalTransformMatrix();
    camera.end();
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(product[column][row], column == row ? 1.0f : 0.0f, 1e-5f);
}

TEST_F(CameraTest, TakesItsDistanceAtTheFirstUpdateAfterTheFirstBeginOnly) {
    ofEasyCam camera;
    camera.begin(ofRectangle());
    camera.end();
    // Begin alone does not move the camera; the distance waits for the update.
    EXPECT_EQ(camera.getPosition(), glm::vec3(0.0f)) << "not before the update";
    ofEvents().notifyUpdate();
    EXPECT_EQ(camera.getPosition().x, 0.0f);
    EXPECT_EQ(camera.getPosition().y, 0.0f);
    EXPECT_EQ(camera.getPosition().z, distance);
    // The reset distance is the one just taken, the place a double click goes back to.
    EXPECT_EQ(camera.getResetDistance(), distance);

    // Zoomed in, in a larger window: neither the distance nor the clipping follows.
    drag({500, 500}, {500, 400}, OF_MOUSE_BUTTON_RIGHT);
    // The first release never resets, so this one at the pinned time only ends the zoom.
    release({500, 400}, OF_MOUSE_BUTTON_RIGHT, startMillis);
    // A 1600 by 1200 window would give a larger image-plane distance, yet the asserts below show
    // nothing is taken again.
    recorder->startRender(1600, 1200);
    camera.begin(ofRectangle());
    camera.end();
    ofEvents().notifyUpdate();
    // A right drag 100 pixels up moves about 0.606 units per pixel nearer, some 60.6 units, so
    // more than 50.
    EXPECT_LT(camera.getPosition().z, distance - 50.0f);
    EXPECT_EQ(camera.getResetDistance(), distance);
    EXPECT_EQ(camera.getNearClip(), 8.660254f);
    EXPECT_EQ(camera.getFarClip(), 8660.254f);
}

struct TurnCase {
    int width, height;
    glm::vec2 movement;
    // Scaled by the distance measured after start, so the same cases hold for any window.
    glm::vec3 expectedPosition;  // as a multiple of the camera's starting distance
    bool aboutY;                 // the turn's axis: y for a sideways drag, x for an upright one
};

class CameraTurn : public CameraTest, public ::testing::WithParamInterface<TurnCase> {};

// Pressed at the centre: turns about the target, keeping its distance and facing it.
TEST_P(CameraTurn, TurnsAboutTheTargetByTheDragAcrossTheShorterSide) {
    const TurnCase c = GetParam();
    recorder->startRender(c.width, c.height);
    ofEasyCam camera;
    start(camera);
    const float startDistance = camera.getDistance();
    // Integer halves of the window; all sizes used here are even, so the press is exactly at the
    // centre.
    const glm::vec2 centre(c.width / 2, c.height / 2);
    drag(centre, centre + c.movement, OF_MOUSE_BUTTON_LEFT);

    expectNear(camera.getPosition(), c.expectedPosition * startDistance);
    // The camera's z axis points from the target to the camera, so it must equal the normalised
    // position for the camera to face the target.
    expectNear(camera.getZAxis(), glm::normalize(camera.getPosition()), 1e-5f);
    // A turn about y leaves the y axis alone, and one about x leaves the x axis alone.
    if (c.aboutY)
        expectNear(camera.getYAxis(), glm::vec3(0, 1, 0), 1e-6f);
    else
        expectNear(camera.getXAxis(), glm::vec3(1, 0, 0), 1e-6f);
}

const float half = std::sqrt(0.5f);
// A drag across the whole shorter side turns 180 degrees, so 1000 pixels give 0.18 degrees each:
// 250 to the right is -45 degrees about y, giving (-half, 0, half). In 1600 by 900 the side is
// 900, so 450 pixels give 90 degrees and the camera ends at (-1, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Drags, CameraTurn,
    ::testing::Values(TurnCase{1000, 1000, {1000, 0}, {0, 0, -1}, true},       // across the side: 180 degrees
                      TurnCase{1000, 1000, {250, 0}, {-half, 0, half}, true},  // right: -45 about y
                      TurnCase{1000, 1000, {-500, 0}, {1, 0, 0}, true},        // left: +90 about y
                      TurnCase{1000, 1000, {0, 250}, {0, half, half}, false},  // down: -45 about x
                      TurnCase{1000, 1000, {0, -500}, {0, -1, 0}, false},      // up: +90 about x
                      TurnCase{1600, 900, {450, 0}, {-1, 0, 0}, true},         // the height is the shorter side
                      TurnCase{900, 1600, {0, 450}, {0, 1, 0}, false}));       // the width is

class CameraDragSteps : public CameraTest, public ::testing::WithParamInterface<int> {};

// However the pointer got there, the place follows from the press and the pointer now.
TEST_P(CameraDragSteps, EachDragEventMovesFromThePlaceAtThePress) {
    const int button = GetParam();
    glm::vec3 direct, directTarget;
    {
        ofEasyCam camera;
        start(camera);
        // The direct drag, used as the reference for the wandering drag below.
        drag({500, 500}, {620, 440}, button);
        direct = camera.getPosition();
        directTarget = camera.getTarget();
    }
    ofEasyCam camera;
    start(camera);
    // The pointer goes far out, then back through another point, before reaching the same place as
    // the direct drag.
    drag({500, 500}, {900, 100}, button);
    ofEvents().notifyMouseDragged(300, 700, button);
    ofEvents().notifyMouseDragged(620, 440, button);
    // Makes sure the reference drag moved the camera, so equality with it below says something.
    EXPECT_NE(direct, glm::vec3(0, 0, distance));
    // Each drag event is measured from the press, not from the event before, so the detours leave
    // no trace.
    expectNear(camera.getPosition(), direct, 1e-3f);
    expectNear(camera.getTarget(), directTarget, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CameraDragSteps,
                         ::testing::Values(OF_MOUSE_BUTTON_LEFT, OF_MOUSE_BUTTON_MIDDLE, OF_MOUSE_BUTTON_RIGHT));

struct RollCase {
    glm::vec2 press, to;
    // Measured as the pointer's turn about the window centre: from top right to bottom right is a
    // quarter turn clockwise.
    float degrees;  // about the viewing axis; positive turns the picture clockwise on screen
};

class CameraRoll : public CameraTest, public ::testing::WithParamInterface<RollCase> {};

// Pressed outside the turning circle: the picture under the pointer goes round with it.
TEST_P(CameraRoll, RollsAboutTheViewingAxisByThePointersTurnAboutTheCentre) {
    const RollCase c = GetParam();
    ofEasyCam camera;
    start(camera);
    // One unit is one pixel at depth 0; screen y runs down, world y up.
    const glm::vec3 underPress(c.press.x - 500.0f, 500.0f - c.press.y, 0.0f);
    drag(c.press, c.to, OF_MOUSE_BUTTON_LEFT);

    // A roll turns about the viewing axis only, so the camera stays on the z axis at its distance.
    expectNear(camera.getPosition(), glm::vec3(0, 0, distance));
    const glm::quat expected = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1));
    // The absolute dot product is used because a quaternion and its negation give the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(camera.getOrientation(), expected)), 1.0f, 1e-6f);

    camera.begin(ofRectangle());
    const glm::vec2 seen = onScreen(underPress, *recorder);
    camera.end();
    // The world point that was under the press must now appear under the pointer, within a
    // hundredth of a pixel.
    EXPECT_NEAR(seen.x, c.to.x, 0.01f);
    EXPECT_NEAR(seen.y, c.to.y, 0.01f);
}

// All presses are outside the turning circle of radius 500: (950, 50) is about 636 pixels from the
// centre, and (880, 120) about 537, so each drag rolls instead of turning.
INSTANTIATE_TEST_SUITE_P(Corners, CameraRoll,
                         ::testing::Values(RollCase{{950, 50}, {950, 950}, 90.0f},     // clockwise
                                           RollCase{{950, 50}, {50, 50}, -90.0f},      // anticlockwise
                                           RollCase{{50, 950}, {950, 50}, 180.0f},
                                           RollCase{{880, 120}, {880, 120}, 0.0f}));

TEST_F(CameraTest, TheTurningCircleSpansTheShorterSideAboutTheCentre) {
    // Centre at (900, 450), and the shorter side is 900, so the radius is 450.
    const ofRectangle viewport(100, 0, 1600, 900);
    struct Case {
        glm::vec2 pointer;
        bool inside;
    };
    // The edge at 450 pixels counts as inside, 451 does not; (150, 450) lies in the viewport but
    // 750 pixels from its centre.
    for (const Case& c : {Case{{900, 450}, true}, Case{{900, 0}, true}, Case{{900 + 450, 450}, true},
                          Case{{900 + 451, 450}, false}, Case{{900, 901}, false}, Case{{150, 450}, false}}) {
        EXPECT_EQ(of::priv::insideTurnCircle(c.pointer, viewport), c.inside) << c.pointer.x << ", " << c.pointer.y;
    }
}

struct PanCase {
    int button;
    bool keyAtPress;       // 'm' held when the button goes down
    bool keyAfterPress;    // 'm' pressed only once the drag is under way
    bool pans;
};

class CameraPan : public CameraTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(CameraPan, PansWithTheMiddleButtonOrWithTheKeyHeldAtThePress) {
    const PanCase c = GetParam();
    ofEasyCam camera;
    start(camera);
    // The key is down during the press and let go straight after, so only its state at the press
    // can make this a pan.
    if (c.keyAtPress) ofEvents().notifyKeyPressed('m');
    ofEvents().notifyMousePressed(500, 500, c.button);
    if (c.keyAtPress) ofEvents().notifyKeyReleased('m');
    // Pressed only after the press, which must not turn a started orbit into a pan.
    if (c.keyAfterPress) ofEvents().notifyKeyPressed('m');
    ofEvents().notifyMouseDragged(600, 460, c.button);

    // Pan sensitivity 0.5 times the distance, spread over the 1000-pixel window: 433.0127 units
    // per 1000 pixels.
    const float scale = 0.5f * (distance + epsilon);
    // The pointer moved 100 pixels right and 40 up; the camera moves against it on both axes by
    // (-43.30, -17.32, 0), so the picture follows the pointer.
    const glm::vec3 step(-100.0f * scale / 1000.0f, -40.0f * scale / 1000.0f, 0.0f);
    if (c.pans) {
        expectNear(camera.getPosition(), glm::vec3(0, 0, distance) + step);
        expectNear(camera.getTarget(), step);  // the target goes along
        EXPECT_EQ(camera.getOrientation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        EXPECT_EQ(camera.getTarget(), glm::vec3(0.0f));
        EXPECT_NEAR(camera.getDistance(), distance, positionTolerance);
        // A left drag of 100 pixels that turns instead goes 18 degrees about y, which puts x near
        // -867 * sin 18 degrees, about -268.
        EXPECT_LT(camera.getPosition().x, -100.0f) << "turned instead";
    }
}

// The third case holds the key only after the press, so the drag orbits.
INSTANTIATE_TEST_SUITE_P(Buttons, CameraPan,
                         ::testing::Values(PanCase{OF_MOUSE_BUTTON_MIDDLE, false, false, true},
                                           PanCase{OF_MOUSE_BUTTON_LEFT, true, false, true},
                                           PanCase{OF_MOUSE_BUTTON_LEFT, false, true, false}));

struct ZoomCase {
    float movementY;  // pixels, down is positive
    float expectedZ;
};

class CameraZoom : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoom, RightButtonZoomsAlongTheViewingAxis) {
    const ZoomCase c = GetParam();
    ofEasyCam camera;
    start(camera);
    // The 30 pixels sideways do not count: only vertical motion zooms.
    drag({500, 500}, {530, 500 + c.movementY}, OF_MOUSE_BUTTON_RIGHT);
    expectNear(camera.getPosition(), glm::vec3(0, 0, c.expectedZ));
    // A zoom moves the camera along its axis and never the target.
    EXPECT_EQ(camera.getTarget(), glm::vec3(0.0f));
}

// z = D + dy * 0.7 * (D + eps) / 1000 with D = 866.0254.
INSTANTIATE_TEST_SUITE_P(Drags, CameraZoom,
                         ::testing::Values(ZoomCase{100.0f, 926.64718f},   // down: away
                                           ZoomCase{-100.0f, 805.40362f},  // up: nearer
                                           ZoomCase{0.0f, 866.0254f}));

TEST_F(CameraTest, EachWheelEventZoomsAtTheNextUpdateFromTheDistanceThen) {
    ofEasyCam camera;
    start(camera);
    ofEvents().notifyMouseScrolled(500, 500, 0.0f, 1.0f);
    ofEvents().notifyMouseScrolled(500, 500, 0.0f, 1.0f);
    // Wheel steps are only queued here; the camera moves at its next update.
    EXPECT_FLOAT_EQ(camera.getPosition().z, distance) << "nothing moves before the update";
    ofEvents().notifyUpdate();
    // Each wheel unit is 30 pixels of zoom, and each step is scaled by the distance at that point,
    // so two steps compound rather than doubling.
    const float once = distance + 30.0f * 0.7f * (distance + epsilon) / 1000.0f;
    const float twice = once + 30.0f * 0.7f * (once + epsilon) / 1000.0f;
    EXPECT_NEAR(camera.getPosition().z, twice, positionTolerance);

    // -2 on the wheel is 60 pixels nearer, again scaled by the distance before it.
    ofEvents().notifyMouseScrolled(500, 500, 0.0f, -2.0f);
    ofEvents().notifyUpdate();
    EXPECT_NEAR(camera.getPosition().z, twice - 60.0f * 0.7f * (twice + epsilon) / 1000.0f, positionTolerance);
    // A second update with no new wheel events must leave the camera where it is.
    ofEvents().notifyUpdate();
    EXPECT_NEAR(camera.getPosition().z, twice - 60.0f * 0.7f * (twice + epsilon) / 1000.0f, positionTolerance)
        << "a wheel step is applied once";
}

// A fresh state for a 1000-pixel viewport with the camera at its distance.
EasyCamState startedState() {
    EasyCamState state;
    state.viewport = ofRectangle(0, 0, 1000, 1000);
    // The image-plane distance for a 1000-pixel height at 60 degrees, 866.0254, the same one the
    // camera takes at its first update.
    of::priv::takeDistance(state, of::priv::imagePlaneDistance(1000.0f, 60.0f));
    return state;
}

struct InertiaCase {
    const char* name;
    int button;
    glm::vec2 press, beforeUpdate, release;
    OrbitMotion motion;
    // Turn and roll steps in degrees about x, y and z; pan and zoom steps in world units.
    glm::vec3 step;  // what the last step carries on as
};

// Drives the camera state directly through the free functions, so no renderer, window events or
// listeners take part.
class CameraInertia : public ::testing::TestWithParam<InertiaCase> {};

// Only the movement since the camera's last update carries on.
TEST_P(CameraInertia, ReleaseCarriesOnTheLastStep) {
    const InertiaCase c = GetParam();
    EasyCamState state = startedState();
    of::priv::pressCamera(state, c.press, c.button, false);
    of::priv::dragCamera(state, c.beforeUpdate);
    // The update marks where the last step starts: only pointer motion after it counts as the step
    // carried on.
    of::priv::updateCamera(state);
    // Traced: the turn moves 20 pixels after the update, 20 * 0.18 = 3.6 degrees, about y with a
    // minus sign for rightward motion; the pan goes right 10 and up 10, -4.33 on both axes; the
    // zoom goes 10 down, 6.062 units away; the still case has no motion since the update and
    // carries nothing.
    of::priv::releaseCamera(state, c.release, startMillis);
    EXPECT_EQ(state.inertiaMotion, c.motion);
    EXPECT_NEAR(state.inertiaStep.x, c.step.x, 1e-4f);
    EXPECT_NEAR(state.inertiaStep.y, c.step.y, 1e-4f);
    EXPECT_NEAR(state.inertiaStep.z, c.step.z, 1e-4f);
}

// 1000 pixels: 0.18 degrees per pixel; pan 0.5 * (D + eps) / 1000 = 0.4330127 per pixel;
// zoom 0.7 * (D + eps) / 1000 = 0.6062178 per pixel.
INSTANTIATE_TEST_SUITE_P(
    LastSteps, CameraInertia,
    ::testing::Values(
        InertiaCase{"turn", 0, {500, 500}, {550, 500}, {570, 500}, OrbitMotion::Turn, {0, -3.6f, 0}},
        InertiaCase{"turnRollsToo", 0, {500, 500}, {600, 500}, {600, 600}, OrbitMotion::Turn, {-18.0f, 0, 45.0f}},
        InertiaCase{"roll", 0, {950, 50}, {950, 500}, {950, 950}, OrbitMotion::Roll, {0, 0, 45.0f}},
        InertiaCase{"pan", 1, {500, 500}, {520, 500}, {530, 490}, OrbitMotion::Pan, {-4.330127f, -4.330127f, 0}},
        InertiaCase{"zoom", 2, {500, 500}, {500, 520}, {500, 530}, OrbitMotion::Zoom, {0, 0, 6.062178f}},
        InertiaCase{"still", 0, {500, 500}, {540, 500}, {540, 500}, OrbitMotion::Turn, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<InertiaCase>& info) { return std::string(info.param.name); });

TEST(CameraInertiaDecay, StepsShrinkByTheDragUntilAllAreAtMostOneMillionth) {
    EasyCamState state = startedState();
    of::priv::pressCamera(state, {500, 500}, OF_MOUSE_BUTTON_RIGHT, false);
    of::priv::dragCamera(state, {500, 510});
    of::priv::releaseCamera(state, {500, 510}, startMillis);
    // 10 pixels down with the right button: 10 * 0.6062178 units.
    const float first = state.inertiaStep.z;
    ASSERT_NEAR(first, 6.062178f, 1e-4f);
    const float releasedAt = state.pose.position.z;

    int updates = 0;
    float expected = first;
    // The 1000 bound stops the loop if the inertia never ended.
    while (of::priv::inertiaRunning(state) && updates < 1000) {
        const float before = state.pose.position.z;
        of::priv::updateCamera(state);
        ++updates;
        // The drag of 0.9 shrinks the step before it is applied, so even the first update moves
        // less than the step left at release.
        expected *= 0.9f;
        if (of::priv::inertiaRunning(state)) {
            // Once stopped, the step is no longer compared.
            EXPECT_EQ(state.inertiaStep.z, expected) << "update " << updates;
        }
        // Each update moves by the step it has just shrunk.
        EXPECT_NEAR(state.pose.position.z - before, expected, 1e-4f) << "update " << updates;
    }
    // 6.062178 * 0.9^n first falls to 1e-6 or below at n = 149.
    EXPECT_EQ(updates, 149);
    // The steps applied are first times 0.9 + 0.81 + ..., a series that sums to 0.9 / (1 - 0.9) =
    // 9 times the first step.
    EXPECT_NEAR(state.pose.position.z - releasedAt, first * 9.0f, 1e-3f) << "the sum of the series";

    const glm::vec3 stoppedAt = state.pose.position;
    of::priv::updateCamera(state);
    // An update after the stop moves nothing.
    EXPECT_EQ(state.pose.position, stoppedAt) << "nothing moves once it has stopped";
}

TEST_F(CameraTest, InertiaRunsThroughTheCamerasUpdates) {
    ofEasyCam camera;
    start(camera);
    // 10 pixels before the update, then 20 more after it: only those 20 carry on after the
    // release.
    drag({500, 500}, {510, 500}, OF_MOUSE_BUTTON_LEFT);
    ofEvents().notifyUpdate();
    ofEvents().notifyMouseDragged(530, 500, OF_MOUSE_BUTTON_LEFT);
    release({530, 500}, OF_MOUSE_BUTTON_LEFT, startMillis);
    auto yawDegrees = [&] { return glm::degrees(std::atan2(camera.getPosition().x, camera.getPosition().z)); };
    // At release the whole 30-pixel drag has turned -5.4 degrees about y.
    EXPECT_NEAR(yawDegrees(), -30.0f * 0.18f, 1e-3f);
    ofEvents().notifyUpdate();
    // The first update adds the 20-pixel step shrunk once: 20 * 0.18 * 0.9 = 3.24 degrees more.
    EXPECT_NEAR(yawDegrees(), -30.0f * 0.18f - 20.0f * 0.18f * 0.9f, 1e-3f);
    EXPECT_TRUE(camera.isInertiaRunning());

    // A new press stops it where it is.
    ofEvents().notifyMousePressed(500, 500, OF_MOUSE_BUTTON_LEFT);
    // The press stops the inertia before any update, so the next update leaves the camera where it
    // is.
    EXPECT_FALSE(camera.isInertiaRunning());
    const glm::vec3 held = camera.getPosition();
    ofEvents().notifyUpdate();
    EXPECT_EQ(camera.getPosition(), held);
}

struct ReleaseCase {
    const char* name;
    // Each time is the clock at one further release, compared with the last release that was
    // recorded.
    std::vector<uint64_t> releaseMillis;  // after the first drag's release at startMillis
    std::vector<bool> resets;
};

class CameraReset : public CameraTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Clicks at the centre after a pan and a turn: a reset brings the target back too.
TEST_P(CameraReset, SecondReleaseWithin199MillisecondsResetsTheView) {
    const ReleaseCase c = GetParam();
    ofEasyCam camera;
    start(camera);
    // A pan released 1000 milliseconds before the turn's release, too far apart to reset, so both
    // the target and the view are moved when the clicks start.
    drag({500, 500}, {560, 520}, OF_MOUSE_BUTTON_MIDDLE);
    release({560, 520}, OF_MOUSE_BUTTON_MIDDLE, startMillis - 1000);
    drag({500, 500}, {700, 500}, OF_MOUSE_BUTTON_LEFT);
    release({700, 500}, OF_MOUSE_BUTTON_LEFT, startMillis);

    for (size_t i = 0; i < c.releaseMillis.size(); ++i) {
        // Away from the reset place without a release of its own.
        ofEvents().notifyMouseScrolled(500, 500, 0.0f, 1.0f);
        // Applies the wheel step, so that a reset shows up as a real change of position.
        ofEvents().notifyUpdate();
        const glm::vec3 before = camera.getPosition();
        ofEvents().notifyMousePressed(500, 500, OF_MOUSE_BUTTON_LEFT);
        release({500, 500}, OF_MOUSE_BUTTON_LEFT, c.releaseMillis[i]);
        if (c.resets[i]) {
            EXPECT_EQ(camera.getTarget(), glm::vec3(0.0f)) << "release " << i;
            // The reset brings back the distance taken at the first update, the target at the
            // origin and no rotation.
            EXPECT_EQ(camera.getPosition(), glm::vec3(0, 0, distance)) << "release " << i;
            EXPECT_EQ(camera.getOrientation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "release " << i;
            // A reset also stops any inertia.
            EXPECT_FALSE(camera.isInertiaRunning());
        } else {
            // A release that does not reset moves nothing, since press and release at the same
            // point drag nothing.
            EXPECT_EQ(camera.getPosition(), before) << "release " << i;
        }
    }
}

// Within 199 milliseconds resets, 200 does not. With 150 then 300, the reset at 150 is not
// recorded, so 300 is compared with the turn's release and does not reset; with 300 then 450 the
// first is recorded, and 450 is 150 after it.
INSTANTIATE_TEST_SUITE_P(
    Clock, CameraReset,
    ::testing::Values(ReleaseCase{"at199", {startMillis + 199}, {true}},
                      ReleaseCase{"at0", {startMillis}, {true}},
                      ReleaseCase{"at200", {startMillis + 200}, {false}},
                      // A resetting release does not count as the last one.
                      ReleaseCase{"resetNotRecorded", {startMillis + 150, startMillis + 300}, {true, false}},
                      ReleaseCase{"thirdWithin", {startMillis + 150, startMillis + 190}, {true, true}},
                      ReleaseCase{"afterSlow", {startMillis + 300, startMillis + 450}, {false, true}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, FirstReleaseNeverResets) {
    // The clock starts at 0, so the first release comes 0 milliseconds after the start, and still
    // does not reset.
    of::priv::setElapsedTimeMillisOverride(0);
    ofEasyCam camera;
    start(camera);
    drag({500, 500}, {700, 500}, OF_MOUSE_BUTTON_LEFT);
    const glm::vec3 turned = camera.getPosition();
    release({700, 500}, OF_MOUSE_BUTTON_LEFT, 0);
    EXPECT_EQ(camera.getPosition(), turned);
    EXPECT_LT(turned.x, -100.0f);
}

struct PressCase {
    glm::vec2 pointer;
    bool counts;
};

class CameraPress : public CameraTest, public ::testing::WithParamInterface<PressCase> {};

// The camera is given the viewport 200..800 on both axes; a right drag zooms it.
TEST_P(CameraPress, CountsOnlyInsideTheViewport) {
    const PressCase c = GetParam();
    ofEasyCam camera;
    // The viewport covers 200 to 800 on both axes.
    start(camera, ofRectangle(200, 200, 600, 600));
    const glm::vec3 started = camera.getPosition();
    drag(c.pointer, c.pointer + glm::vec2(0, 50), OF_MOUSE_BUTTON_RIGHT);
    release(c.pointer + glm::vec2(0, 50), OF_MOUSE_BUTTON_RIGHT, startMillis);
    ofEvents().notifyUpdate();
    if (c.counts)
        EXPECT_GT(camera.getPosition().z, started.z);
    else
        EXPECT_EQ(camera.getPosition(), started);
}

// The viewport is inclusive at its low edge and exclusive at its high one: 200 and 799 count, 199
// and 800 do not.
INSTANTIATE_TEST_SUITE_P(Points, CameraPress,
                         ::testing::Values(PressCase{{500, 500}, true}, PressCase{{200, 200}, true},
                                           PressCase{{799, 799}, true}, PressCase{{199, 500}, false},
                                           PressCase{{800, 500}, false}, PressCase{{500, 100}, false}));

struct IdlePressCase {
    const char* name;
    glm::vec2 pointer;
    int button;
};

class CameraIdlePress : public CameraTest, public ::testing::WithParamInterface<IdlePressCase> {};

// A turn still held (its release went elsewhere), then a press that moves nothing: the
// press ends the turn, so the drags after it leave the camera where it was. The viewport
// is 200..800 on both axes, as above.
TEST_P(CameraIdlePress, EndsTheDragStillHeldAndMovesNothing) {
    const IdlePressCase c = GetParam();
    ofEasyCam camera;
    start(camera, ofRectangle(200, 200, 600, 600));
    // A turn left held, with no release, so it would go on with the next drag.
    drag({500, 500}, {560, 540}, OF_MOUSE_BUTTON_LEFT);
    const glm::vec3 held = camera.getPosition();
    ASSERT_NE(held.x, 0.0f);
    // Buttons 3 and 4 start no motion, and presses outside the viewport count for nothing; either
    // way this press ends the held turn.
    drag(c.pointer, c.pointer + glm::vec2(80, 60), c.button);
    ofEvents().notifyMouseDragged(700, 700, c.button);
    EXPECT_EQ(camera.getPosition(), held);
    // This release has no motion to carry on, so the update after it moves nothing.
    release({700, 700}, c.button, startMillis);
    ofEvents().notifyUpdate();
    EXPECT_EQ(camera.getPosition(), held) << "and leaves nothing to carry on";
}

INSTANTIATE_TEST_SUITE_P(Presses, CameraIdlePress,
                         ::testing::Values(IdlePressCase{"sideButton", {500, 500}, 3},
                                           IdlePressCase{"otherSideButton", {500, 500}, 4},
                                           IdlePressCase{"leftOutsideTheViewport", {199, 500}, OF_MOUSE_BUTTON_LEFT},
                                           IdlePressCase{"rightOutsideTheViewport", {500, 100}, OF_MOUSE_BUTTON_RIGHT}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PressElsewhereCase {
    const char* name;
    // False posts the press on the other event set, the one that is current while the camera is
    // driven.
    bool onTheCamerasEvents;  // or on the events that are current now
    bool turns;
};

class CameraPressCount : public CameraTest, public ::testing::WithParamInterface<PressElsewhereCase> {};

// The camera hooked onto one window's events; another's are current by the time it is
// driven. Only a press on its own events, taken ahead of it, ends its drag.
TEST_P(CameraPressCount, CountsThePressesOfTheEventsItHookedOnto) {
    const PressElsewhereCase c = GetParam();
    struct Taker {
        // Returning true consumes the press, so listeners after it on the same event never see it.
        bool take(ofMouseEventArgs&) { return true; }
    } taker;
    // Two separate event sets stand for two windows.
    ofCoreEvents hooked, current;
    // Made current before start so that the camera hooks onto these events.
    of::priv::setCurrentCoreEvents(&hooked);
    {
        ofEasyCam camera;
        start(camera);
        // From here a different set is current; the camera must still answer to the one it hooked.
        of::priv::setCurrentCoreEvents(&current);
        // Starts a left drag on the camera's own events.
        hooked.notifyMousePressed(500, 500, OF_MOUSE_BUTTON_LEFT);
        ofCoreEvents& elsewhere = c.onTheCamerasEvents ? hooked : current;
        // Priority 0 puts the taker ahead of the camera's listeners at 200.
        const ofEventListener taking = elsewhere.mousePressed.newListener(&taker, &Taker::take, 0);
        elsewhere.notifyMousePressed(20, 20, OF_MOUSE_BUTTON_LEFT);
        hooked.notifyMouseDragged(700, 500, OF_MOUSE_BUTTON_LEFT);
        // A press taken on the camera's own events still ends its drag, so the drag moves nothing;
        // a press on the other events leaves the drag running, and it turns.
        EXPECT_EQ(camera.getPosition() != glm::vec3(0, 0, distance), c.turns);
    }
    // The camera has already gone with its block, while both event sets are still alive, before
    // the current set is cleared.
    of::priv::setCurrentCoreEvents(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraPressCount,
                         ::testing::Values(PressElsewhereCase{"takenOnItsOwnEvents", true, false},
                                           PressElsewhereCase{"postedOnOtherEvents", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pan key held on the other window's events leaves a press on the camera's own
// events an orbit; held on its own events, the same press pans.
TEST_F(CameraTest, ReadsThePanKeyFromTheEventsItHookedOnto) {
    for (const bool onTheCamerasEvents : {false, true}) {
        ofCoreEvents hooked, current;
        of::priv::setCurrentCoreEvents(&hooked);
        {
            ofEasyCam camera;
            start(camera);
            of::priv::setCurrentCoreEvents(&current);
            (onTheCamerasEvents ? hooked : current).notifyKeyPressed('m');
            hooked.notifyMousePressed(500, 500, OF_MOUSE_BUTTON_LEFT);
            hooked.notifyMouseDragged(600, 460, OF_MOUSE_BUTTON_LEFT);
            // An unchanged orientation means the drag panned; a drag that turns changes it.
            EXPECT_EQ(camera.getOrientation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f), onTheCamerasEvents)
                << (onTheCamerasEvents ? "held on its own events" : "held on the current events");
        }
        of::priv::setCurrentCoreEvents(nullptr);
    }
}

}  // namespace
