// The key commands, as the window delivers them to the running application.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppHarness.h"
#include "PanelGeometry.h"

namespace {

// Each test starts after one frame has run. The file checks look for mesh.ply in the harness's
// data folder.
class Keys : public ::testing::Test {
protected:
    void SetUp() override { run.frame(); }
    bool saved() const { return std::filesystem::exists(run.data().path() / "mesh.ply"); }
    std::string header() const {
        std::string text = run.data().read("mesh.ply");
        // Without "end_header", find gives npos and substr returns the whole text.
        return text.substr(0, text.find("end_header"));
    }
    LogCapture log;
    AppHarness run;
};

TEST_F(Keys, OnlySmallSSaves) {
    for (int key : {83, int('a'), ' ' + 1, int(OF_KEY_RETURN), int(OF_KEY_LEFT)}) {
        run.events().notifyKeyPressed(key);
        // Streaming the key names the failing value in the test output.
        EXPECT_FALSE(saved()) << key;
    }
    run.events().notifyKeyPressed('s');
    ASSERT_TRUE(saved());
    // Two indices make one edge, so 10 indices must appear as "element edge 5".
    EXPECT_NE(header().find("element edge " + std::to_string(run.app().mesh.getNumIndices() / 2) + "\n"), std::string::npos);
}

TEST_F(Keys, RepeatsSaveAgainAndDuringAChangeThePreviewIsSaved) {
    run.events().notifyKeyPressed('s');
    // A wheel turn over the distance slider starts a change phase with a preview.
    const PanelPoint distance = panelGeometry::centre("Max distance");
    run.events().notifyMouseScrolled(distance.x, distance.y, 0, 1);
    ASSERT_TRUE(run.app().changing);
    // The last argument marks this press as a key repeat. It must still save, now during the
    // change phase.
    run.events().notifyKeyPressed('s', -1, -1, 's', true);
    // The preview's file holds vertices only, with no edge element.
    EXPECT_EQ(header().find("element edge"), std::string::npos);
    EXPECT_NE(header().find("element vertex " + std::to_string(run.app().mesh.getNumVertices())), std::string::npos);
}

TEST_F(Keys, EscapeIsLeftToTheLoop) {
    run.events().notifyKeyPressed(OF_KEY_ESC);
    EXPECT_TRUE(of::priv::mainLoop()->isClosing());
    // Escape closes the loop with status 0 and writes no file.
    EXPECT_EQ(of::priv::mainLoop()->getStatus(), 0);
    EXPECT_FALSE(saved());
}

}  // namespace
