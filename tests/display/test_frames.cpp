// The application's frames in a real window under the display, read back from the
// frame buffer before they are presented.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "AppHarness.h"
#include "PanelGeometry.h"
#include "ofGLRenderer.h"

namespace {

class AppOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
        // Without a picture the sculpture is empty and the panel stands on the gradient alone.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const bool emptySculpture = name.rfind("Empty", 0) == 0;
        run.emplace(!emptySculpture, nullptr, AppHarness::Window::Glfw);
        // After the application's own draw, before the frame is presented.
        ofAddListener(ofEvents().draw, this, &AppOnScreen::grab, 300);
    }
    void grab(ofEventArgs&) {
        width = ofGetWidth();
        height = ofGetHeight();
        pixels = of::priv::readFramebuffer(width, height);
    }
    const unsigned char* at(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    static bool isGrey(const unsigned char* p) { return p[0] == p[1] && p[1] == p[2]; }
    static bool isGradient(const unsigned char* p) { return isGrey(p) && p[0] >= 230; }
    // Pixels that are neither gradient nor panel (with a few pixels' margin): the sculpture.
    int sculpturePixels(double* meanX = nullptr) const {
        const PanelBox& panel = panelGeometry::box("panel");
        int count = 0;
        double sumX = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (x < panel.right + 5 && y < panel.bottom + 7) continue;
                if (!isGradient(at(x, y))) {
                    ++count;
                    sumX += x;
                }
            }
        if (meanX) *meanX = count ? sumX / count : 0;
        return count;
    }
    void frame(int count = 1) { run->frame(count); }

    std::optional<AppHarness> run;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
};

TEST_F(AppOnScreen, FirstFrameShowsOnlyGradientAndPanelTheSecondTheSculpture) {
    // The camera stands at its target during the first frame: nothing of the
    // sculpture is seen, whatever the driver makes of the freshly resized window.
    frame();
    int coloured = 0;
    for (int i = 0; i < width * height; ++i) coloured += !isGrey(&pixels[size_t(i) * 4]);
    EXPECT_EQ(coloured, 0);
    frame();
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 1000);
    frame();
    EXPECT_GT(sculpturePixels(), 20000);

    // The picture of the README, when asked for.
    if (const char* path = std::getenv("MESHLING_SCREENSHOT")) {
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
        for (int y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
            for (int x = 0; x < width; ++x) {
                row[x * 3 + FI_RGBA_RED] = at(x, y)[0];
                row[x * 3 + FI_RGBA_GREEN] = at(x, y)[1];
                row[x * 3 + FI_RGBA_BLUE] = at(x, y)[2];
            }
        }
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path));
        FreeImage_Unload(bitmap);
    }
}

TEST_F(AppOnScreen, EmptySculpturePanelCoversItsBoxAndNothingBeyond) {
    frame(2);
    EXPECT_EQ(at(500, 500)[0], 255);
    EXPECT_EQ(at(999, 999)[0], 231);
    EXPECT_EQ(at(999, 0)[0], 231);
    EXPECT_EQ(sculpturePixels(), 0);
    // The panel's first and last pixels on each axis, and the gradient's just beyond them.
    const PanelBox& panel = panelGeometry::box("panel");
    const int left = int(panel.left), right = int(panel.right), top = int(panel.top), bottom = int(panel.bottom);
    const PanelPoint middle = panelGeometry::centre("panel");
    struct Edge {
        int x, y;
        bool panel;
    } edges[] = {{left - 1, middle.y, false}, {left, middle.y, true}, {right - 1, middle.y, true},
                 {right, middle.y, false},    {middle.x, top - 1, false}, {middle.x, top, true},
                 {middle.x, bottom - 1, true}, {middle.x, bottom, false}};
    for (auto& e : edges) EXPECT_EQ(!isGradient(at(e.x, e.y)), e.panel) << e.x << ", " << e.y;
    // Each row of controls shows its name: light pixels on the panel's dark background.
    for (const char* row : {"colour group title bar", "r", "g", "b", "a", "Max distance"}) {
        const PanelBox& box = panelGeometry::box(row);
        int light = 0;
        for (int y = int(box.top); y < int(box.bottom); ++y)
            for (int x = int(box.left) + 2; x < 100; ++x) light += at(x, y)[0] > 180;
        EXPECT_GT(light, 5) << row;
    }
    // The header has no title, only its two icons at the right end.
    const PanelBox& header = panelGeometry::box("header");
    int light = 0;
    for (int y = int(header.top); y < int(header.bottom); ++y)
        for (int x = int(panelGeometry::box("load icon").left); x <= int(panelGeometry::box("save icon").right); ++x)
            light += at(x, y)[0] > 150;
    EXPECT_GT(light, 10);
}

TEST_F(AppOnScreen, AWideWindowShiftsTheSculptureByHalfItsSize) {
    ofSetWindowShape(1600, 900);
    frame();
    frame();
    ASSERT_EQ(width, 1600);
    ASSERT_EQ(height, 900);
    double meanX = 0;
    EXPECT_GT(sculpturePixels(&meanX), 5000);
    // The grid spans x from -800 to 195 about the camera's target, so it lies left of
    // the window's centre.
    EXPECT_LT(meanX, 700.0);
}

}  // namespace
