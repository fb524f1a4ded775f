// Presses that the panel takes and presses that reach the camera, on the real
// application: the camera moves only with drags of a press it saw itself.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "PanelGeometry.h"

namespace {

// Places on the panel as it starts at (10, 10): the middles of the header (left of its
// icons), of the save icon and of the colour group's title bar.
const PanelPoint kHeader = panelGeometry::centre("header");
const PanelPoint kSaveIcon = panelGeometry::centre("save icon");
const PanelPoint kTitleBar = panelGeometry::centre("colour group title bar");
const int kHeaderX = kHeader.x, kHeaderY = kHeader.y;
const int kSaveIconX = kSaveIcon.x, kIconY = kSaveIcon.y;
const int kTitleBarX = kTitleBar.x, kTitleBarY = kTitleBar.y;

struct Pose {
    glm::vec3 position;
    glm::quat orientation;
    bool operator==(const Pose& o) const { return position == o.position && orientation == o.orientation; }
};

class MouseRouting : public ::testing::Test {
protected:
    void SetUp() override { run.frame(2); }  // the first full build, then the camera's distance
    Pose pose() { return {run.app().cam.getState().pose.position, run.app().cam.getState().pose.orientation}; }

    LogCapture log;
    AppHarness run;
};

struct EarlierClick {
    const char* name;
    int x, y;
};

class AfterAClickThatReachedTheCamera : public MouseRouting,
                                        public ::testing::WithParamInterface<EarlierClick> {};

// The click's release falls on the panel, which takes it: the camera never learns that
// its press ended. A drag that starts on the save icon is the panel's, all of it.
TEST_P(AfterAClickThatReachedTheCamera, ADragFromTheSaveIconLeavesTheViewAlone) {
    run.click(GetParam().x, GetParam().y);
    const Pose before = pose();
    run.drag({{kSaveIconX, kIconY}, {kSaveIconX + 2, kIconY + 1}, {kSaveIconX + 4, kIconY + 3}});
    EXPECT_EQ(pose(), before);
    run.frame(3);
    EXPECT_EQ(pose(), before) << "no inertia from the earlier press";
    EXPECT_FALSE(run.app().cam.isInertiaRunning());
}

INSTANTIATE_TEST_SUITE_P(Panel, AfterAClickThatReachedTheCamera,
                         ::testing::Values(EarlierClick{"Header", kHeaderX, kHeaderY},
                                           EarlierClick{"ColourTitleBar", kTitleBarX, kTitleBarY}),
                         [](const auto& info) { return std::string(info.param.name); });

// The header beside the icons is the panel's to drag, yet its press goes on to the camera.
TEST_F(MouseRouting, APressOnTheHeaderBesideTheIconsStillReachesTheCamera) {
    run.events().notifyMousePressed(kHeaderX, kHeaderY, 0);
    // Outside the turning circle: a roll, from this press.
    EXPECT_EQ(run.app().cam.getState().motion, of::priv::OrbitMotion::Roll);
    EXPECT_EQ(run.app().cam.getState().pressPointer, glm::vec2(kHeaderX, kHeaderY));
}

TEST_F(MouseRouting, ADragOnTheSculptureAfterAPanelPressTurnsTheViewFromItsOwnPress) {
    run.click(kHeaderX, kHeaderY);
    run.click(kSaveIconX, kIconY);
    const Pose before = pose();
    // Inside the turning circle: a turn, measured from this press's pose.
    run.drag({{500, 500}, {500, 600}});
    EXPECT_FALSE(pose() == before);
    const auto& atPress = run.app().cam.getState().poseAtPress;
    EXPECT_EQ((Pose{atPress.position, atPress.orientation}), before);
}

// A turn whose release falls on the panel is still held by the camera; a press of a
// button that moves nothing (a side button) ends it, so its drag leaves the view alone.
TEST_F(MouseRouting, ADragWithASideButtonAfterATurnReleasedOnThePanelLeavesTheViewAlone) {
    constexpr int kSideButton = 3;
    run.drag({{500, 500}, {560, 540}, {kHeaderX, kHeaderY}});
    const Pose before = pose();
    run.drag({{500, 500}, {540, 560}, {600, 620}}, kSideButton);
    EXPECT_EQ(pose(), before);
    run.frame(3);
    EXPECT_EQ(pose(), before) << "no inertia either";
    // A button that moves something starts a drag of its own again.
    run.events().notifyMousePressed(500, 500, 0);
    run.events().notifyMouseDragged(540, 560, 0);
    EXPECT_FALSE(pose() == before);
}

}  // namespace
