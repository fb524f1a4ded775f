// The real GTK open-file panel, driven with X input from xdotool. GTK runs on the
// test's main thread, as in the program; a helper thread types into the panel.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "ofMainLoop.h"
#include "ofSystemUtils.h"

namespace fs = std::filesystem;

namespace {

const char* const title = "Select a jpg or png";

// This process's panel only: another test may have one of the same title open.
std::string searchPanel(const std::string& options) {
    return "xdotool search " + options + " --all --onlyvisible --pid " + std::to_string(getpid()) + " --name '^" +
           std::string(title) + "$'";
}

// Finds the panel, gives it the keyboard (it doesn't take it by itself here), then
// runs `keys`. Should the panel still be open long after, a termination signal closes
// it, so that a fault fails the test instead of hanging it.
class PanelDriver {
public:
    explicit PanelDriver(const std::string& keys) {
        worker = std::thread([this, keys] {
            std::string script = "id=$(timeout 20 " + searchPanel("--sync") +
                                 " | head -n 1) && [ -n \"$id\" ] && xdotool windowfocus --sync \"$id\" && " + keys;
            scriptStatus = std::system(script.c_str());
            for (int i = 0; i < 200 && !closed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!closed) kill(getpid(), SIGTERM);
            // A panel deaf to the signal too: close it by hand and say so.
            for (int i = 0; i < 50 && !closed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!closed) {
                closedByHand = true;
                std::system((searchPanel("") + " windowfocus --sync key Escape").c_str());
            }
        });
    }
    // Call once the panel has returned.
    void finish() {
        closed = true;
        worker.join();
    }
    int scriptStatus = -1;
    std::atomic<bool> closedByHand{false};

private:
    std::thread worker;
    std::atomic<bool> closed{false};
};

bool panelVisible() {
    return std::system((searchPanel("") + " >/dev/null 2>&1").c_str()) == 0;
}

class OpenPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // GTK keeps a recently-used list in HOME and asks desktop services for
        // settings and accessibility; none of that belongs to the user's account here.
        home = new TempDir(false);
        setenv("HOME", home->path().c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        of::priv::installSignalHandlers();
    }
    static void TearDownTestSuite() {
        signal(SIGTERM, SIG_DFL);
        delete home;
        home = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (DISPLAY is unset)";
        of::priv::clearPendingSignal();
    }
    void TearDown() override { of::priv::clearPendingSignal(); }

    static TempDir* home;
};
TempDir* OpenPanel::home = nullptr;

}  // namespace

TEST_F(OpenPanel, TypedPathIsChosen) {
    TempDir pictures(false);
    pictures.write("chosen picture.png", "not really a picture: the panel doesn't look");
    std::string path = pictures.file("chosen picture.png");

    PanelDriver driver("xdotool key ctrl+l && xdotool type --delay 10 '" + path +
                       "' && sleep 0.3 && xdotool key Return");
    ofFileDialogResult result = ofSystemLoadDialog(title, false, "");
    driver.finish();

    EXPECT_EQ(driver.scriptStatus, 0);
    EXPECT_TRUE(result.bSuccess);
    EXPECT_EQ(result.getPath(), path);
    EXPECT_EQ(result.getName(), "chosen picture.png");
    EXPECT_EQ(of::priv::pendingSignal(), 0) << "the panel was closed by the watchdog, not by the keys";
    // Closed means gone from the screen, not left mapped until GTK runs again.
    EXPECT_FALSE(panelVisible());
}

TEST_F(OpenPanel, EscapeIsACancel) {
    PanelDriver driver("xdotool key Escape");
    ofFileDialogResult result = ofSystemLoadDialog(title, false, "");
    driver.finish();

    EXPECT_EQ(driver.scriptStatus, 0);
    EXPECT_FALSE(result.bSuccess);
    EXPECT_EQ(result.getPath(), "");
    EXPECT_EQ(result.getName(), "");
    EXPECT_EQ(of::priv::pendingSignal(), 0) << "the panel was closed by the watchdog, not by Escape";
    EXPECT_FALSE(panelVisible());
}

TEST_F(OpenPanel, TerminationSignalClosesIt) {
    PanelDriver driver("kill -TERM " + std::to_string(getpid()));
    ofFileDialogResult result = ofSystemLoadDialog(title, false, "");
    driver.finish();

    EXPECT_EQ(of::priv::pendingSignal(), SIGTERM);
    EXPECT_FALSE(driver.closedByHand) << "the signal did not close the panel";
    EXPECT_FALSE(result.bSuccess);
    EXPECT_EQ(result.getPath(), "");
    EXPECT_FALSE(panelVisible());
}

TEST(OpenPanelWithoutDisplay, FailsWithAnErrorLine) {
    // In a fresh process, since GTK is started once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            LogCapture log;
            ofFileDialogResult result = ofSystemLoadDialog(title, false, "");
            bool asExpected = !result.bSuccess && result.getPath().empty() && log.lines.size() == 1 &&
                              log.lines[0].text == "[ error ] ofSystemLoadDialog: couldn't start GTK for the file dialog";
            std::exit(asExpected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
