// The real GTK open-file panel, driven with X input from xdotool. GTK runs on the
// test's main thread, as in the program; a helper thread types into the panel. The last
// test drives the panel in the built program.

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "FileDialogWindow.h"
#include "RunningProgram.h"
#include "TestSupport.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofSystemUtils.h"

namespace fs = std::filesystem;

namespace {

// The variables to remove for a run outside a desktop session, as under a bare X
// server: no session bus, found neither by its address nor in the runtime folder (which
// GLib takes from the cache folder in HOME when it is unset), and no choice of settings
// backend or accessibility bridge made by hand.
std::map<std::string, std::string> outsideADesktopSession() {
    return {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", ""}, {"GSETTINGS_BACKEND", ""}, {"NO_AT_BRIDGE", ""}};
}

// The panel of process `pid` only: another test may have one of the same title open.
std::string searchPanel(const std::string& options, pid_t pid = getpid()) { return fileDialogSearch(pid, options); }

// Runs a shell command; true when it ended with status 0.
bool succeeds(const std::string& command) {
    int status = -1;
    runCommand(command, &status);
    return status == 0;
}

// Presses Return in the panel's location entry until the panel `window` goes. GTK
// ignores a Return that comes while it is still taking in a location just typed; a
// user would press it again, and so does this, after watching the panel for a second.
// Before pressing it again, it gives the panel the keyboard back, should anything have
// taken it meanwhile.
bool returnUntilClosed(const std::string& window) {
    for (int press = 1; press <= 10; ++press) {
        if (press > 1) runCommand("xdotool windowfocus --sync " + window);
        runCommand("xdotool key Return");
        if (waitForFileDialogGone(window, std::chrono::seconds(1))) return true;
    }
    return false;
}

// Finds the panel, gives it the keyboard (it doesn't take it by itself here), then
// calls `drive` with its window id. Should the panel still be open long after, a
// termination signal closes it, so that a fault fails the test instead of hanging it.
class PanelDriver {
public:
    explicit PanelDriver(std::function<bool(const std::string& window)> drive) {
        worker = std::thread([this, drive] {
            const std::string id = waitForFileDialog(getpid());
            driven = !id.empty() && succeeds("xdotool windowfocus --sync " + id) && drive(id);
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
    // Whether the panel came and `drive` did all it meant to.
    std::atomic<bool> driven{false};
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
        // GTK keeps a recently-used list in HOME and asks the desktop session's
        // services for settings and accessibility; none of that belongs to the user's
        // account here, so the panel runs as it does outside a desktop session.
        home = new TempDir(false);
        setenv("HOME", home->path().c_str(), 1);
        for (const auto& [name, value] : outsideADesktopSession()) unsetenv(name.c_str());
    }
    static void TearDownTestSuite() {
        delete home;
        home = nullptr;
    }
    // The watchdog's signal, and the test's, are taken as the program takes them; the
    // reset after each test puts the handlers back.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (DISPLAY is unset)";
        of::priv::installSignalHandlers();
    }

    static TempDir* home;
};
TempDir* OpenPanel::home = nullptr;

}  // namespace

TEST_F(OpenPanel, TypedPathIsChosen) {
    TempDir pictures(false);
    pictures.write("chosen picture.png", "not really a picture: the panel doesn't look");
    std::string path = pictures.file("chosen picture.png");

    PanelDriver driver([&](const std::string& window) {
        return succeeds("xdotool key ctrl+l type --delay 10 '" + path + "'") && returnUntilClosed(window);
    });
    ofFileDialogResult result = ofSystemLoadDialog(kFileDialogTitle, false, "");
    driver.finish();

    EXPECT_TRUE(driver.driven);
    EXPECT_TRUE(result.bSuccess);
    EXPECT_EQ(result.getPath(), path);
    EXPECT_EQ(result.getName(), "chosen picture.png");
    EXPECT_EQ(of::priv::pendingSignal(), 0) << "the panel was closed by the watchdog, not by the keys";
    // Closed means gone from the screen, not left mapped until GTK runs again.
    EXPECT_FALSE(panelVisible());
}

TEST_F(OpenPanel, EscapeIsACancel) {
    PanelDriver driver([](const std::string&) { return succeeds("xdotool key Escape"); });
    ofFileDialogResult result = ofSystemLoadDialog(kFileDialogTitle, false, "");
    driver.finish();

    EXPECT_TRUE(driver.driven);
    EXPECT_FALSE(result.bSuccess);
    EXPECT_EQ(result.getPath(), "");
    EXPECT_EQ(result.getName(), "");
    EXPECT_EQ(of::priv::pendingSignal(), 0) << "the panel was closed by the watchdog, not by Escape";
    EXPECT_FALSE(panelVisible());
}

TEST_F(OpenPanel, TerminationSignalClosesIt) {
    PanelDriver driver([](const std::string&) { return kill(getpid(), SIGTERM) == 0; });
    ofFileDialogResult result = ofSystemLoadDialog(kFileDialogTitle, false, "");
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
            ofFileDialogResult result = ofSystemLoadDialog(kFileDialogTitle, false, "");
            bool asExpected = !result.bSuccess && result.getPath().empty() && log.lines.size() == 1 &&
                              log.lines[0].text == "[ error ] ofSystemLoadDialog: couldn't start GTK for the file dialog";
            std::exit(asExpected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// The lines of standard error that the program's log did not write ("[ error ] ...");
// GTK, GDK, GLib, dconf and the accessibility bridge write theirs as
// "(meshling:PID): Gtk-CRITICAL **: ...".
std::vector<std::string> linesNotFromTheProgram(const std::string& errors) {
    std::vector<std::string> prefixes;
    for (ofLogLevel level : {OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_WARNING, OF_LOG_ERROR, OF_LOG_FATAL_ERROR})
        prefixes.push_back(std::string("[") + ofGetLogLevelName(level) + "] ");
    std::vector<std::string> found;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        bool own = false;
        for (const std::string& prefix : prefixes) own = own || line.rfind(prefix, 0) == 0;
        if (!own) found.push_back(line);
    }
    return found;
}

}  // namespace

// The program's own panel, opened with the space bar again and again in one run outside
// a desktop session: five picks by a typed location, Escape, the Cancel button, and a
// termination signal while it is open. Standard error holds only the program's own
// lines. (GTK once complained there about the keys of ctrl+L, released before the
// location entry was realized; and dconf about the session bus it couldn't reach, many
// times for each pick.)
TEST(OpenPanelInProgram, PicksCancelsAndASignalLeaveNoToolkitWarning) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (DISPLAY is unset)";
    RunningProgram program({}, outsideADesktopSession());
    ASSERT_TRUE(program.start()) << program.errors();
    const pid_t pid = program.process().pid();
    TempDir pictures(false);
    const fs::path picture = pictures.path() / "picture.png";
    FIBITMAP* bitmap = FreeImage_Allocate(30, 20, 24);  // black, 3:2
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, picture.c_str()));
    FreeImage_Unload(bitmap);
    // Written once for each picture that replaces the sculpture's.
    const std::string replaced = "1000 / 200.000000 = 5.000000,  1000 / 200.000000 = 5.000000";

    auto openPanel = [&] {
        program.key("space");
        return waitForFileDialog(pid);
    };
    for (int pick = 1; pick <= 5; ++pick) {
        std::string id = openPanel();
        ASSERT_FALSE(id.empty()) << "pick " << pick << ": no panel\n" << program.errors();
        const bool closed =
            succeeds("xdotool windowfocus --sync " + id + " key ctrl+l type --delay 10 '" + picture.string() + "'") &&
            returnUntilClosed(id);
        ASSERT_TRUE(closed) << "pick " << pick << ": the panel stayed open"
                             << describeFileDialog(id, "pick" + std::to_string(pick));
        ASSERT_TRUE(program.waitForOutput(replaced, pick)) << "pick " << pick << "\n" << program.errors();
    }
    for (const char* keys : {"Escape", "alt+c"}) {
        std::string id = openPanel();
        ASSERT_FALSE(id.empty()) << keys << ": no panel\n" << program.errors();
        runCommand("xdotool windowfocus --sync " + id + " key " + keys);
        ASSERT_TRUE(waitForFileDialogGone(id)) << keys << " left the panel open" << describeFileDialog(id, keys);
    }
    ASSERT_FALSE(openPanel().empty()) << program.errors();
    program.process().sendSignal(SIGTERM);
    ASSERT_TRUE(program.process().wait(std::chrono::seconds(30))) << "the signal did not end it\n" << program.errors();
    EXPECT_EQ(program.process().exitStatus(), 0) << program.errors();

    EXPECT_EQ(program.countInOutput(replaced), 5u) << program.errors();
    EXPECT_EQ(linesNotFromTheProgram(program.errors()), std::vector<std::string>{});
}
