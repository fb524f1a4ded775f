// The orbit camera as a user drives it in the built program: what the window shows
// below the panel after presses on and beside the panel.
#include <gtest/gtest.h>

#include "PanelGeometry.h"
#include "RunningProgram.h"
#include "WindowPixels.h"

namespace {

using Then = RunningProgram::Then;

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
    // Waits until the program has taken the input sent so far, which shows nothing of
    // its own: once it has saved the mesh for a key pressed now, it has taken the rest.
    bool inputTaken() { return program.saveMesh(); }
    RunningProgram program;
};

TEST_F(Camera, APressTakenByThePanelEndsThePressTheCameraStillHeld) {
    program.click(kHeaderX, kHeaderY);  // its press reaches the camera, its release the panel only
    ASSERT_TRUE(inputTaken());
    const WindowPixels before = shown();
    ASSERT_FALSE(before.empty());
    // A press on the save icon, a few pixels of movement while it is held, a release.
    program.drag({{kSaveIconX, kIconY}, {kSaveIconX + 2, kIconY + 1}, {kSaveIconX + 4, kIconY + 2}});
    ASSERT_TRUE(inputTaken());
    const WindowPixels after = shown();
    EXPECT_EQ(after.changedBelow(before, kBelowThePanel), 0u);

    // The same window does follow a drag of the camera's own.
    ASSERT_TRUE(program.drag({{500, 500}, {540, 560}}, 1, Then::Shown));
    EXPECT_GT(shown().changedBelow(after, kBelowThePanel), 10000u);
    EXPECT_EQ(program.quit(), 0) << program.errors();
}

// A turn released over the panel stays held by the camera, which never sees that
// release; a press of a side button (X's button 8), which moves nothing, ends it.
TEST_F(Camera, ASideButtonDragAfterATurnReleasedOverThePanelLeavesTheViewAlone) {
    constexpr int kSideButton = 8;
    const WindowPixels atStart = shown();
    ASSERT_TRUE(program.drag({{500, 500}, {540, 560}, {kHeaderX, kHeaderY}}, 1, Then::Shown));
    const WindowPixels before = shown();
    ASSERT_GT(before.changedBelow(atStart, kBelowThePanel), 10000u);
    program.drag({{500, 500}, {540, 560}, {600, 640}}, kSideButton);
    ASSERT_TRUE(inputTaken());
    EXPECT_EQ(shown().changedBelow(before, kBelowThePanel), 0u);
    EXPECT_EQ(program.quit(), 0) << program.errors();
}

// A double click beside the sculpture brings back the view the program started with,
// after a turn, a pan and a zoom, each of which moves the view from where the one before
// left it (each waits past the double-click time, so that no release ends a double click).
TEST_F(Camera, ADoubleClickBringsBackTheStartingView) {
    const WindowPixels atStart = shown();
    ASSERT_FALSE(atStart.empty());
    struct Step {
        const char* name;
        int button;
        std::vector<std::pair<int, int>> path;
    };
    const Step steps[] = {
        {"turn", 1, {{500, 500}, {540, 560}}},
        {"pan", 2, {{500, 500}, {560, 520}}},
        {"zoom", 3, {{500, 500}, {500, 420}}},
    };
    WindowPixels last = atStart;
    for (const Step& step : steps) {
        ASSERT_TRUE(program.drag(step.path, step.button, Then::Shown)) << step.name;
        const WindowPixels now = shown();
        EXPECT_GT(now.changedBelow(last, kBelowThePanel), 10000u) << step.name;
        last = now;
    }
    ASSERT_GT(last.changedBelow(atStart, kBelowThePanel), 10000u);
    // The two clicks reach the program at once, but a frame may still begin between
    // them, and a slow one then puts the second release past the double-click time: the
    // camera takes two single clicks, which leave the view as it was, and the user
    // double-clicks again.
    bool takenAsADoubleClick = false;
    for (int attempt = 1; attempt <= 3 && !takenAsADoubleClick; ++attempt) {
        takenAsADoubleClick = program.doubleClick(980, 980, Then::Shown);
        if (!takenAsADoubleClick) {
            ASSERT_EQ(shown().changedBelow(last, kBelowThePanel), 0u) << "two single clicks, attempt " << attempt;
        }
    }
    ASSERT_TRUE(takenAsADoubleClick);
    EXPECT_EQ(shown().changedBelow(atStart, kBelowThePanel), 0u);
    EXPECT_EQ(program.quit(), 0) << program.errors();
}

}  // namespace
