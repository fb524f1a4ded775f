// The change phase driven by the real panel: previews while a slider is worked, the full
// build at the first frame after a release that sets nothing.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "PanelGeometry.h"

namespace {

using Lines = std::vector<std::string>;

using panelGeometry::distanceX;
// The middles of the distance slider (at 15) and of the red one (at 127).
const PanelPoint kDistance = panelGeometry::centre("Max distance");
const PanelPoint kRed = panelGeometry::centre("r");

class ChangePhase : public ::testing::Test {
protected:
    void SetUp() override {
        run.frame();  // the first full build, at 15
        log.clear();
    }
    ofApp& app() { return run.app(); }
    // The application's own notices, without the join's distance lines.
    Lines notices() const {
        Lines out;
        for (auto& l : log.lines)
            if (l.text.find("] distance ") == std::string::npos) out.push_back(l.text);
        return out;
    }
    bool isPreview() const { return run_app_mesh().getNumIndices() == 0 && run_app_mesh().getNumVertices() > 1; }
    const ofMesh& run_app_mesh() const { return const_cast<AppHarness&>(run).app().mesh; }

    LogCapture log;
    AppHarness run;
};

TEST_F(ChangePhase, DistanceDragFrom15To17BuildsAfterTheNextRelease) {
    run.events().notifyMousePressed(kDistance.x, kDistance.y, 0);
    EXPECT_EQ(app().maxDistance.get(), 15);
    run.events().notifyMouseDragged(distanceX(16), kDistance.y, 0);
    run.events().notifyMouseDragged(distanceX(17), kDistance.y, 0);
    run.events().notifyMouseReleased(distanceX(17), kDistance.y, 0);
    EXPECT_EQ(notices(), (Lines{"[notice ] distanceChanging", "[notice ] distanceChanging", "[notice ] distanceChanging",
                                "[notice ] changing = false", "[notice ] distanceChanging"}));
    EXPECT_EQ(app().maxDistance.get(), 17);
    EXPECT_TRUE(app().changing);
    EXPECT_TRUE(isPreview());

    log.clear();
    run.frame(2);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(isPreview());

    run.click(600, 600);  // on the sculpture: the camera's, and the end of the phase
    EXPECT_EQ(notices(), (Lines{"[notice ] changing = false"}));
    EXPECT_FALSE(app().changing);
    log.clear();
    run.frame();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].text, "[notice ] Changed summit: 0, 0, 0");
    EXPECT_EQ(app().lastMaxDistance, 17);
    EXPECT_EQ(log.matching("] distance ").size(), app().mesh.getNumIndices() / 2);
    EXPECT_FALSE(isPreview());
}

TEST_F(ChangePhase, AClickThatChangesNothingStillBringsBackTheJoinedSculpture) {
    const auto joined = app().mesh.getIndices();
    run.click(kDistance.x, kDistance.y);
    EXPECT_EQ(notices(), (Lines{"[notice ] distanceChanging", "[notice ] changing = false", "[notice ] distanceChanging"}));
    run.click(600, 600);
    log.clear();
    run.frame();
    // No value changed, so no notice; but the preview does not stay on screen.
    EXPECT_TRUE(log.matching("Changed summit").empty());
    EXPECT_EQ(app().mesh.getIndices(), joined);
}

TEST_F(ChangePhase, ReleasesOfAnyButtonEndThePhase) {
    for (int button : {0, 1, 2}) {
        run.events().notifyMouseScrolled(kDistance.x, kDistance.y, 0, 1);
        EXPECT_TRUE(app().changing) << button;
        run.frame();
        EXPECT_TRUE(app().changing) << button;
        log.clear();
        run.click(600, 600, button);
        EXPECT_EQ(notices(), (Lines{"[notice ] changing = false"})) << button;
        EXPECT_FALSE(app().changing);
        run.frame();
    }
    EXPECT_EQ(app().lastMaxDistance, 18);
}

TEST_F(ChangePhase, WheelStaysWithinTheRange) {
    for (int i = 0; i < 8; ++i) run.events().notifyMouseScrolled(kDistance.x, kDistance.y, 0, 1);
    EXPECT_EQ(app().maxDistance.get(), 20);
    for (int i = 0; i < 15; ++i) run.events().notifyMouseScrolled(kDistance.x, kDistance.y, 0, -1);
    EXPECT_EQ(app().maxDistance.get(), 10);
    EXPECT_EQ(log.matching("distanceChanging").size(), 23u);
}

TEST_F(ChangePhase, AReleaseOutsideTheWindowClampsToTheRange) {
    struct Case {
        int x;
        int expected;
    } cases[] = {{-80, 10}, {1400, 20}, {distanceX(10) - 1, 10}, {distanceX(20), 20}};
    for (auto& c : cases) {
        run.drag({{kDistance.x, kDistance.y}, {c.x, kDistance.y}});
        EXPECT_EQ(app().maxDistance.get(), c.expected) << c.x;
        run.click(600, 600);
        run.frame();
        EXPECT_EQ(app().lastMaxDistance, c.expected) << c.x;
    }
}

TEST_F(ChangePhase, AHeldSliderIsLetGoByTheReleaseThatEndsItsPressWherever) {
    // Released over the colour group: the distance takes that position and lets go.
    run.drag({{kDistance.x, kDistance.y}, {distanceX(12), kRed.y}});
    EXPECT_EQ(app().maxDistance.get(), 12);
    EXPECT_EQ(app().color.get(), ofColor(0, 0, 0, 255));
    EXPECT_TRUE(app().changing);
    // A later camera drag ends the phase and sets nothing.
    log.clear();
    run.drag({{500, 600}, {700, 650}});
    EXPECT_EQ(notices(), (Lines{"[notice ] changing = false"}));
    EXPECT_EQ(app().maxDistance.get(), 12);
    EXPECT_FALSE(app().changing);
}

TEST_F(ChangePhase, AChannelSliderSetsTheWholeColourOnce) {
    run.events().notifyMousePressed(kRed.x, kRed.y, 0);
    EXPECT_EQ(app().color.get(), ofColor(127, 0, 0, 255));
    EXPECT_EQ(notices(), (Lines{"[notice ] colourChanging"}));
    // A distance change during a colour phase previews with the last full build's colour.
    run.events().notifyMouseReleased(kRed.x, kRed.y, 0);
    run.events().notifyMouseScrolled(kDistance.x, kDistance.y, 0, 1);
    run.click(600, 600);
    log.clear();
    run.frame();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].text, "[notice ] Changed summit: 127, 0, 0");
    EXPECT_EQ(app().lastColor, ofColor(127, 0, 0, 255));
    EXPECT_EQ(app().lastMaxDistance, 16);
}

TEST_F(ChangePhase, OneReleaseRegistrationHoweverManySets) {
    run.events().notifyMousePressed(kDistance.x, kDistance.y, 0);
    for (int x = kDistance.x; x < distanceX(20); x += 3) run.events().notifyMouseDragged(x, kDistance.y, 0);
    // Not the panel's release: just the one-shot listener and what follows it.
    log.clear();
    run.events().notifyMouseReleased(300, 600, 2);
    EXPECT_EQ(log.matching("changing = false").size(), 1u);
    EXPECT_EQ(ofEvents().mouseReleased.size(), 4u);  // one-shot again, panel, app, camera
}

}  // namespace
