// The orbit camera as a user drives it in the built program: what the window shows
// below the panel after presses on and beside the panel.
#include <gtest/gtest.h>

#include "PanelGeometry.h"
#include "RunningProgram.h"
#include "WindowPixels.h"

namespace {

// Window pixels of the panel as it starts at (10, 10), the middles of its header and of
// its save icon; the sculpture fills the rest, and the rows below the panel show it alone.
const PanelPoint kHeader = panelGeometry::centre("header");
const PanelPoint kSaveIcon = panelGeometry::centre("save icon");
const int kHeaderX = kHeader.x, kHeaderY = kHeader.y;
const int kSaveIconX = kSaveIcon.x, kIconY = kSaveIcon.y;
const int kBelowThePanel = int(panelGeometry::box("panel").bottom);

class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
        ASSERT_TRUE(program.start()) << program.errors();
    }
    WindowPixels shown() {
        program.settle();
        return readWindowPixels(program.window());
    }
    RunningProgram program;
};

TEST_F(Camera, APressTakenByThePanelEndsThePressTheCameraStillHeld) {
    program.click(kHeaderX, kHeaderY);  // its press reaches the camera, its release the panel only
    const WindowPixels before = shown();
    ASSERT_FALSE(before.empty());
    // A press on the save icon, a few pixels of movement while it is held, a release.
    program.drag({{kSaveIconX, kIconY}, {kSaveIconX + 2, kIconY + 1}, {kSaveIconX + 4, kIconY + 2}});
    const WindowPixels after = shown();
    EXPECT_EQ(after.changedBelow(before, kBelowThePanel), 0u);

    // The same window does follow a drag of the camera's own.
    program.drag({{500, 500}, {540, 560}});
    EXPECT_GT(shown().changedBelow(after, kBelowThePanel), 10000u);
    EXPECT_EQ(program.quit(), 0) << program.errors();
}

// A turn released over the panel stays held by the camera, which never sees that
// release; a press of a side button (X's button 8), which moves nothing, ends it.
TEST_F(Camera, ASideButtonDragAfterATurnReleasedOverThePanelLeavesTheViewAlone) {
    constexpr int kSideButton = 8;
    program.drag({{500, 500}, {540, 560}, {kHeaderX, kHeaderY}});
    const WindowPixels before = shown();
    ASSERT_FALSE(before.empty());
    program.drag({{500, 500}, {540, 560}, {600, 640}}, kSideButton);
    EXPECT_EQ(shown().changedBelow(before, kBelowThePanel), 0u);
    EXPECT_EQ(program.quit(), 0) << program.errors();
}

// A double click beside the sculpture brings back the view the program started with,
// after a turn, a pan and a zoom.
TEST_F(Camera, ADoubleClickBringsBackTheStartingView) {
    const WindowPixels atStart = shown();
    ASSERT_FALSE(atStart.empty());
    program.drag({{500, 500}, {540, 560}});
    program.drag({{500, 500}, {560, 520}}, 2);
    program.drag({{500, 500}, {500, 420}}, 3);
    EXPECT_GT(shown().changedBelow(atStart, kBelowThePanel), 10000u);
    program.moveTo(980, 980);
    program.xdotool("click --repeat 2 --delay 60 1");
    EXPECT_EQ(shown().changedBelow(atStart, kBelowThePanel), 0u);
    EXPECT_EQ(program.quit(), 0) << program.errors();
}

}  // namespace
