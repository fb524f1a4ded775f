// The application from construction through setup and its first frames, on the
// window-less loop.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include "AppHarness.h"

namespace {

// Before setup, a freshly constructed app has a zero image size, no mesh and white colours whose
// range spans 0 to 255 in every channel.
TEST(AppConstruction, StartsZeroedWithWhiteColours) {
    std::unique_ptr<ofApp> app(new ofApp());
    EXPECT_EQ(app->imageWidth, 0);
    EXPECT_EQ(app->imageHeight, 0);
    EXPECT_FALSE(app->changing);
    EXPECT_EQ(app->lastMaxDistance, 0);
    EXPECT_EQ(app->lastColor, ofColor(255, 255, 255, 255));
    EXPECT_EQ(app->color.get(), ofColor(255, 255, 255, 255));
    EXPECT_EQ(app->color.getMin(), ofColor(0, 0, 0, 0));
    EXPECT_EQ(app->color.getMax(), ofColor(255, 255, 255, 255));
    EXPECT_EQ(app->mesh.getNumVertices(), 0u);
    EXPECT_FALSE(app->image.isAllocated());
}

TEST(AppStartup, SetupLeavesThePanelDefaultsAndAnUnjoinedMesh) {
    LogCapture log;
    AppHarness run;
    ofApp& app = run.app();
    EXPECT_EQ(ofGetWindowWidth(), 1000);
    EXPECT_EQ(ofGetWindowHeight(), 1000);
    // Before any frame, setup logs the window size twice and nothing else.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[notice ] 1000 : 1000", "[notice ] 1000 : 1000"}));
    EXPECT_EQ(app.imageWidth, 200);
    EXPECT_EQ(app.imageHeight, 200);
    EXPECT_EQ(app.color.getName(), "change that color");
    EXPECT_EQ(app.color.get(), ofColor(0, 0, 0, 255));
    // Setup raises the colour's minimum alpha to 255, from 0 at construction.
    EXPECT_EQ(app.color.getMin(), ofColor(0, 0, 0, 255));
    EXPECT_EQ(app.maxDistance.getName(), "Max distance");
    EXPECT_EQ(app.maxDistance.get(), 15);
    EXPECT_EQ(app.maxDistance.getMin(), 10);
    EXPECT_EQ(app.maxDistance.getMax(), 20);
    EXPECT_EQ(app.lastColor, ofColor(0, 0, 0, 255));
    EXPECT_EQ(app.lastMaxDistance, 0);
    EXPECT_FALSE(app.changing);
    EXPECT_GT(app.mesh.getNumVertices(), 100u);
    EXPECT_EQ(app.mesh.getNumColors(), app.mesh.getNumVertices());
    EXPECT_EQ(app.mesh.getNumIndices(), 0u);
}

TEST(AppStartup, FirstFrameMakesTheFullBuildAtFifteen) {
    LogCapture log;
    AppHarness run;
    log.clear();
    // The first update finds lastMaxDistance 0 differing from 15 and builds the joined mesh.
    run.frame();
    ofApp& app = run.app();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].text, "[notice ] Changed summit: 0, 0, 0");
    EXPECT_EQ(app.lastMaxDistance, 15);
    EXPECT_GT(app.mesh.getNumIndices(), 0u);
    // Each "distance " line stands for one joined pair, two indices each; for example, 400 indices
    // mean 200 logged lines.
    EXPECT_EQ(log.matching("distance ").size(), app.mesh.getNumIndices() / 2);
    // Nothing more to do on the next frames.
    log.clear();
    // Three further frames with unchanged values must log nothing.
    run.frame(3);
    EXPECT_TRUE(log.lines.empty());
}

// A missing start-up picture, and one of a format other than JPEG and PNG whatever its
// name (among them files that crashed or starved FreeImage's own decoders), end alike:
// the load's line, the two lines of the stretch of an empty picture, and a run with an
// empty sculpture.
TEST(AppStartup, MissingOrOtherFormatPictureStartsWithAnEmptySculpture) {
    // The empty seed writes no file, so the picture is missing; every other seed replaces
    // colour-grid.jpg under its JPEG name.
    for (const char* seed : {"", "targa_alloc_2e64_crash_named_jpg", "gif_65535x65535_4gb_decode_named_jpg",
                             "targa_rle_10000x10000_17s_decode_named_jpg", "other_format_bmp_named_jpg",
                             "other_format_tif_named_jpg"}) {
        // Failures are labelled with the seed, or "missing" for the empty one.
        SCOPED_TRACE(*seed ? seed : "missing");
        LogCapture log;
        AppHarness run(false, [&](const TempDir& data) {
            if (*seed) data.write("colour-grid.jpg", imageSeed(seed));
        });
        run.frame();
        EXPECT_EQ(log.texts(), (std::vector<std::string>{
                                   "[notice ] 1000 : 1000",
                                   "[notice ] 1000 : 1000",
                                   "[ error ] ofImage: loadImage(): couldn't load image from \"colour-grid.jpg\"",
                                   "[ error ] ofImage: getBmpFromPixels(): unable to get FIBITMAP from ofPixels",
                                   "[ error ] ofImage: putBmpIntoPixels(): unable to set ofPixels from FIBITMAP",
                                   "[notice ] Changed summit: 0, 0, 0",
                               }));
        // A failed load leaves the width at 0 and the sculpture without vertices.
        EXPECT_EQ(run.app().imageWidth, 0);
        EXPECT_EQ(run.app().mesh.getNumVertices(), 0u);
    }
}

TEST(AppStartup, SettingsFileIsNotReadAtStart) {
    LogCapture log;
    // Writes a settings file that would change both values if it were loaded; they must keep their
    // defaults and no ofXml line may appear.
    AppHarness run(true, [](const TempDir& data) {
        data.write("settings.xml", "<group>\n\t<change_that_color>9, 9, 9, 255</change_that_color>\n"
                                   "\t<Max_distance>11</Max_distance>\n</group>\n");
    });
    run.frame();
    EXPECT_EQ(run.app().maxDistance.get(), 15);
    EXPECT_EQ(run.app().color.get(), ofColor(0, 0, 0, 255));
    EXPECT_TRUE(log.matching("ofXml").empty());
}

class AppUpdate : public ::testing::Test {
protected:
    // Each fixture test starts after the first build with an empty log, so it sees only what its
    // own frames log.
    void SetUp() override { run.frame(); log.clear(); }
    ofApp& app() { return run.app(); }
    // log is declared before run, so it exists before setup logs and outlives the app's teardown.
    LogCapture log;
    AppHarness run;
};

TEST_F(AppUpdate, NothingHappensWhileChanging) {
    // setWithoutEventNotifications changes the value without firing listeners, and with changing
    // set the update must skip the comparison.
    app().changing = true;
    app().color.setWithoutEventNotifications(ofColor(9, 9, 9, 255));
    run.frame();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(app().lastColor, ofColor(0, 0, 0, 255));
}

TEST_F(AppUpdate, AnAlphaOnlyChangeCountsAndShowsTheUnchangedChannels) {
    // Only the alpha differs; the summit line prints just the colour channels, so it reads 0, 0, 0
    // even though the change counts.
    app().color.setWithoutEventNotifications(ofColor(0, 0, 0, 128));
    run.frame();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].text, "[notice ] Changed summit: 0, 0, 0");
    EXPECT_EQ(app().lastColor, ofColor(0, 0, 0, 128));
}

TEST_F(AppUpdate, EqualValuesBuildNothing) {
    const size_t indices = app().mesh.getNumIndices();
    // Two frames with nothing changed must neither log nor touch the indices.
    run.frame(2);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(app().mesh.getNumIndices(), indices);
}

TEST_F(AppUpdate, ADistanceChangeRebuildsJoinedAtTheNewDistance) {
    // 10 is the panel's minimum distance.
    app().maxDistance.setWithoutEventNotifications(10);
    run.frame();
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].text, "[notice ] Changed summit: 0, 0, 0");
    EXPECT_EQ(app().lastMaxDistance, 10);
    const std::vector<std::string> lines = log.matching("distance ");
    ASSERT_GT(app().mesh.getNumIndices(), 0u);
    EXPECT_EQ(lines.size(), app().mesh.getNumIndices() / 2);
    // The prefix "[notice ] distance " is 19 characters, so substr(19) leaves the number that
    // follows it.
    for (const std::string& line : lines) EXPECT_LE(std::stod(line.substr(19)), 10.0) << line;
}

}  // namespace

namespace {

// The real application, run by the runner as main runs it, with a termination signal
// arriving while its setup is still under way.
struct SignalledDuringSetup : ofApp {
    // calls is held by reference, so the test's vector must outlive the app, which is destroyed
    // inside ofRunApp.
    explicit SignalledDuringSetup(std::vector<std::string>& calls_) : calls(calls_) {}
    ~SignalledDuringSetup() override { calls.push_back("destroyed"); }
    void setup() override {
        ofApp::setup();
        // The signal comes after the real setup has finished, and the expected calls show that
        // setup still returns and records "setup".
        std::raise(SIGTERM);
        calls.push_back("setup");
    }
    void update() override { calls.push_back("update"); ofApp::update(); }
    void draw() override { calls.push_back("draw"); ofApp::draw(); }
    void exit() override {
        // Records whether the window-less window was already hidden when exit ran.
        auto* window = dynamic_cast<ofAppNoWindow*>(ofGetWindowPtr());
        calls.push_back(window && !window->isVisible() ? "exit, window hidden" : "exit");
    }
    std::vector<std::string>& calls;
};

TEST(AppRun, ASignalDuringSetupEndsTheRunBeforeTheFirstFrame) {
    LogCapture log;
    TempDir data;
    std::filesystem::copy_file(std::string(MESHLING_SOURCE_DIR) + "/data/colour-grid.jpg", data.path() / "colour-grid.jpg");
    // The window-less factory makes ofSetupOpenGL create an ofAppNoWindow, which exit() looks for.
    of::priv::setWindowFactory(of::priv::makeNoWindow);
    std::vector<std::string> calls;
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    // ofRunApp takes the app and destroys it before returning, as the final "destroyed" shows.
    const int status = ofRunApp(new SignalledDuringSetup(calls));

    // The run returns the signal number as its status. Neither update nor draw ran, so no build
    // was logged.
    EXPECT_EQ(status, SIGTERM);
    EXPECT_EQ(calls, (std::vector<std::string>{"setup", "exit, window hidden", "destroyed"}));
    EXPECT_TRUE(log.matching("Changed summit").empty());
    EXPECT_TRUE(log.matching("] distance ").empty());
}

}  // namespace
