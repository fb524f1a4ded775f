// The GLFW window and the frame loop on a real display: the order of the run, the
// hidden start, the window's size and modes, X input as the program receives it, and
// the three ways a run ends. Then the built program, started and ended as a user would.

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "ProgramRun.h"
#include "TestSupport.h"
#include "ofAppGLFWWindow.h"
#include "ofBaseApp.h"
#include "ofMainLoop.h"
#include "ofToolkitState.h"

namespace {

using Clock = std::chrono::steady_clock;

ofAppGLFWWindow* glfwWindow() { return dynamic_cast<ofAppGLFWWindow*>(ofGetWindowPtr()); }

// Whether X has the window mapped and viewable, asked of the server rather than of our flag.
bool mappedOnServer() {
    ofAppGLFWWindow* window = glfwWindow();
    return window && window->getGLFWWindow() && glfwGetWindowAttrib(window->getGLFWWindow(), GLFW_VISIBLE);
}

unsigned long ownWindowId() {
    ofAppGLFWWindow* window = glfwWindow();
    return window ? static_cast<unsigned long>(glfwGetX11Window(window->getGLFWWindow())) : 0;
}

// Runs xdotool against this process's window; the input arrives at a later poll.
void xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments;
    std::string id = std::to_string(ownWindowId());
    for (size_t at; (at = command.find("WIN")) != std::string::npos;) command.replace(at, 3, id);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// What a window manager sends when the user presses the window's close button.
void pressCloseButton() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    ASSERT_NE(x11, nullptr);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
    using Flush = int (*)(Display*);
    auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    auto sendEvent = reinterpret_cast<SendEvent>(dlsym(x11, "XSendEvent"));
    auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
    Display* display = glfwGetX11Display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ownWindowId();
    event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(internAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    sendEvent(display, ownWindowId(), False, NoEventMask, &event);
    flush(display);
    dlclose(x11);
}

bool isKeyLine(const std::string& line) { return line.rfind("pressed", 0) == 0 || line.rfind("released", 0) == 0; }

struct Size {
    int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
};
Size currentSize() { return {ofGetWindowWidth(), ofGetWindowHeight(), ofGetWidth(), ofGetHeight()}; }

// Survives the application object, which the runner deletes before it returns.
struct RunRecord {
    std::vector<std::string> calls;
    std::vector<std::string> input;  // key and mouse events as "kind value..." lines
    bool mappedDuringSetup = true;
    bool mappedDuringFirstUpdate = true;
    bool mappedDuringFirstDraw = false;
    Size sizeAfterShape;
    Size sizeWhenShown;
    WindowGeometry geometryWhenShown;
};

std::vector<std::string> keyLines(const RunRecord& record) {
    std::vector<std::string> keys;
    for (auto& line : record.input)
        if (isKeyLine(line)) keys.push_back(line);
    return keys;
}

class RecordingApp : public ofBaseApp {
public:
    // `script` runs in every update with the frame's number, from 0.
    RecordingApp(RunRecord& record_, std::function<void(int)> script_)
        : record(record_), script(std::move(script_)), started(Clock::now()) {}
    ~RecordingApp() override { record.calls.push_back("destroyed"); }

    void setup() override {
        record.calls.push_back("setup");
        record.mappedDuringSetup = mappedOnServer();
        ofSetWindowShape(1000, 1000);
        record.sizeAfterShape = currentSize();
    }
    void update() override {
        record.calls.push_back("update");
        if (frame == 0) record.mappedDuringFirstUpdate = mappedOnServer();
        if (frame == 1) {
            record.sizeWhenShown = currentSize();
            record.geometryWhenShown = windowGeometry(ownWindowId());
        }
        // A bound for a run whose ending input never comes; a clean run ends long before.
        if (Clock::now() - started > std::chrono::seconds(30)) ofExit(99);
        script(frame++);
    }
    void draw() override {
        record.calls.push_back("draw");
        // `frame` counts the updates so far: 1 in the first frame's draw.
        if (frame == 1) record.mappedDuringFirstDraw = mappedOnServer();
    }
    void exit() override { record.calls.push_back("exit"); }

    void windowResized(ofResizeEventArgs& size) override { note("resized", size.width, size.height); }
    void keyPressed(ofKeyEventArgs& key) override { note("pressed", key.key); }
    void keyReleased(ofKeyEventArgs& key) override { note("released", key.key); }
    void mouseMoved(ofMouseEventArgs& m) override { note("moved", int(m.x), int(m.y)); }
    void mouseDragged(ofMouseEventArgs& m) override { note("dragged", int(m.x), int(m.y), m.button); }
    void mousePressed(ofMouseEventArgs& m) override { note("down", int(m.x), int(m.y), m.button); }
    void mouseReleased(ofMouseEventArgs& m) override { note("up", int(m.x), int(m.y), m.button); }
    void mouseScrolled(ofMouseEventArgs& m) override {
        note("scrolled", int(m.x), int(m.y), int(m.scrollX), int(m.scrollY));
    }

private:
    template <class... Values>
    void note(const char* kind, Values... values) {
        std::ostringstream line;
        line << kind;
        ((line << ' ' << values), ...);
        record.input.push_back(line.str());
    }

    RunRecord& record;
    std::function<void(int)> script;
    Clock::time_point started;
    int frame = 0;
};

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (DISPLAY)";
    }

    // Runs the application as main does and returns the runner's status.
    int run(std::function<void(int)> script) {
        ofSetupOpenGL(1024, 768, OF_WINDOW);
        return ofRunApp(new RecordingApp(record, std::move(script)));
    }

    // setup once, then update/draw pairs, then exit and the object's destruction.
    void expectRunOrder() const {
        const auto& calls = record.calls;
        ASSERT_GE(calls.size(), 5u);
        EXPECT_EQ(calls.front(), "setup");
        EXPECT_EQ(calls[calls.size() - 2], "exit");
        EXPECT_EQ(calls.back(), "destroyed");
        for (size_t i = 1; i + 2 < calls.size(); ++i)
            EXPECT_EQ(calls[i], i % 2 ? "update" : "draw") << "call " << i;
    }

    RunRecord record;
};

TEST_F(WindowRun, StartsHiddenTakesItsSizeAndEndsOnEscape) {
    int status = run([](int frame) {
        if (frame == 1) xdotool("key --window WIN Escape");
    });
    EXPECT_EQ(status, 0);
    expectRunOrder();
    EXPECT_FALSE(record.mappedDuringSetup);
    EXPECT_FALSE(record.mappedDuringFirstUpdate);
    EXPECT_TRUE(record.mappedDuringFirstDraw);
    // Window and drawing surface, right after the resize and once shown.
    for (const Size& size : {record.sizeAfterShape, record.sizeWhenShown}) {
        EXPECT_EQ(size.windowWidth, 1000);
        EXPECT_EQ(size.windowHeight, 1000);
        EXPECT_EQ(size.width, 1000);
        EXPECT_EQ(size.height, 1000);
    }
    // The resize reaches the application as an event too, once the server has made it.
    EXPECT_NE(std::find(record.input.begin(), record.input.end(), "resized 1000 1000"), record.input.end());
    ASSERT_TRUE(record.geometryWhenShown.found);
    EXPECT_EQ(record.geometryWhenShown.width, 1000);
    EXPECT_EQ(record.geometryWhenShown.height, 1000);
    // The application's key handler sees Escape before the loop ends the run; its
    // release may come in the same batch, after exit() has run.
    std::vector<std::string> keys = keyLines(record);
    std::vector<std::string> expectedKeys{"pressed 27"};
    if (keys.size() == 2) expectedKeys.push_back("released 27");
    EXPECT_EQ(keys, expectedKeys);
}

TEST_F(WindowRun, EndsOnTheCloseButtonWithoutAnotherFrame) {
    int status = run([](int frame) {
        if (frame == 1) pressCloseButton();
    });
    EXPECT_EQ(status, 0);
    expectRunOrder();
    EXPECT_EQ(std::count(record.calls.begin(), record.calls.end(), "exit"), 1);
}

TEST_F(WindowRun, EndsOnATerminationSignalWithItsNumber) {
    int status = run([](int frame) {
        if (frame == 1) std::raise(SIGTERM);
    });
    EXPECT_EQ(status, SIGTERM);
    expectRunOrder();
}

// After a modal dialog the focus falls to the root window; focus() takes it back.
TEST_F(WindowRun, FocusTakesTheKeyboardBack) {
    unsigned long own = 0, focusAway = 0, focusAfter = 0;
    auto focused = [] { return std::stoul("0" + runCommand("xdotool getwindowfocus")); };
    run([&](int frame) {
        if (frame == 1) {
            own = ownWindowId();
            xdotool("windowfocus --sync $(xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p')");
            focusAway = focused();
            ofGetWindowPtr()->focus();
        }
        if (frame == 3) {
            focusAfter = focused();
            xdotool("key --window WIN Escape");
        }
    });
    ASSERT_NE(own, 0u);
    EXPECT_NE(focusAway, own);
    EXPECT_EQ(focusAfter, own);
}

// Keys as X delivers them: a character key arrives as its character with the
// modifiers applied, other keys as toolkit codes, and a release names what its press did.
TEST_F(WindowRun, KeysArriveAsCharactersOrToolkitCodes) {
    run([](int frame) {
        if (frame == 1)
            xdotool("key --window WIN s space Return Left F1 "
                    "keydown --window WIN shift keydown --window WIN s "
                    "keyup --window WIN shift keyup --window WIN s "
                    "keydown --window WIN ctrl key --window WIN s keyup --window WIN ctrl "
                    "key --window WIN Escape");
    });
    std::vector<std::string> expected = {
        "pressed 115", "released 115", "pressed 32", "released 32", "pressed 13", "released 13",
        "pressed " + std::to_string(OF_KEY_LEFT), "released " + std::to_string(OF_KEY_LEFT),
        "pressed " + std::to_string(OF_KEY_F1), "released " + std::to_string(OF_KEY_F1),
        "pressed " + std::to_string(OF_KEY_SHIFT), "pressed 83",
        "released " + std::to_string(OF_KEY_SHIFT), "released 83",  // Shift went up first
        // GLFW reports no character under Control: the control character stands in.
        "pressed " + std::to_string(OF_KEY_CONTROL), "pressed 19", "released 19",
        "released " + std::to_string(OF_KEY_CONTROL),
        "pressed 27"};
    std::vector<std::string> keys = keyLines(record);
    if (!keys.empty() && keys.back() == "released 27") keys.pop_back();
    EXPECT_EQ(keys, expected);
}

// The server's automatic repeat, through real X input to the focused window.
TEST_F(WindowRun, AHeldKeyRepeatsAsPresses) {
    bool released = false;
    run([&](int frame) {
        if (frame == 1) xdotool("windowfocus --sync WIN keydown s");
        if (!released && std::count(record.input.begin(), record.input.end(), "pressed 115") >= 3) {
            released = true;
            xdotool("keyup s key Escape");
        }
    });
    ASSERT_TRUE(released);
    std::vector<std::string> keys = keyLines(record);
    // Repeats may go on arriving until the release reaches the server.
    auto release = std::find(keys.begin(), keys.end(), "released 115");
    ASSERT_NE(release, keys.end());
    EXPECT_TRUE(std::all_of(keys.begin(), release, [](const std::string& k) { return k == "pressed 115"; }));
    ASSERT_NE(release + 1, keys.end());
    EXPECT_EQ(release[1], "pressed 27");
}

// All of it arrives in one batch, so a position queried inside the button callback
// would be the one after the batch.
TEST_F(WindowRun, MouseEventsCarryTheirOwnPositionAndToolkitButtons) {
    run([](int frame) {
        if (frame == 1)
            xdotool("mousemove --window WIN 100 120 mousedown 1 mousemove --window WIN 150 170 mouseup 1 "
                    "mousemove --window WIN 200 210 click 3 mousemove --window WIN 220 230 click 2 "
                    "click 4 click 5 key --window WIN Escape");
    });
    std::vector<std::string> expected = {
        "moved 100 120", "down 100 120 0", "dragged 150 170 0", "up 150 170 0",
        "moved 200 210", "down 200 210 2", "up 200 210 2",
        "moved 220 230", "down 220 230 1", "up 220 230 1",
        "scrolled 220 230 0 1", "scrolled 220 230 0 -1"};
    // Before the script, the window may report the pointer where it found it.
    auto first = std::find(record.input.begin(), record.input.end(), expected.front());
    std::vector<std::string> mouse;
    for (auto line = first; line != record.input.end(); ++line)
        if (!isKeyLine(*line)) mouse.push_back(*line);
    EXPECT_EQ(mouse, expected);
}

// The window mode reaches the window: full screen covers the whole screen, as the X
// server has it, whatever size was asked for.
TEST_F(WindowRun, FullScreenCoversTheScreen) {
    LogCapture log;
    ofSetupOpenGL(1024, 768, OF_FULLSCREEN);
    ASSERT_TRUE(glfwWindow() && glfwWindow()->getGLFWWindow());
    std::istringstream screen(runCommand("xdotool getdisplaygeometry"));
    int screenWidth = 0, screenHeight = 0;
    screen >> screenWidth >> screenHeight;
    ASSERT_GT(screenWidth, 1024);
    WindowGeometry geometry = windowGeometry(ownWindowId());
    ASSERT_TRUE(geometry.found);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_EQ(geometry.width, screenWidth);
    EXPECT_EQ(geometry.height, screenHeight);
    EXPECT_EQ(ofGetWidth(), screenWidth);
    EXPECT_EQ(ofGetHeight(), screenHeight);
    EXPECT_TRUE(log.lines.empty());
}

// A mode the window can't open is refused, with an error line and no window.
TEST_F(WindowRun, OtherModesAreRefused) {
    for (int mode : {int(OF_GAME_MODE), 5}) {
        SCOPED_TRACE(mode);
        LogCapture log;
        ofSetupOpenGL(1024, 768, mode);
        ASSERT_NE(glfwWindow(), nullptr);
        EXPECT_EQ(glfwWindow()->getGLFWWindow(), nullptr);
        EXPECT_EQ(log.texts(), std::vector<std::string>{"[ error ] ofAppGLFWWindow: couldn't open a window in mode " +
                                                        std::to_string(mode) +
                                                        ": only 0 (a window) and 1 (full screen) are supported"});
        of::priv::resetMainLoop();
    }
}

// The window's setup gives GLFW an error callback; the reset takes it off with the window,
// as a fresh process has none.
TEST_F(WindowRun, TheResetTakesGLFWsErrorCallbackOffWithTheWindow) {
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    ASSERT_TRUE(glfwWindow() && glfwWindow()->getGLFWWindow());
    const GLFWerrorfun set = glfwSetErrorCallback(nullptr);
    glfwSetErrorCallback(set);
    ASSERT_NE(set, nullptr) << "the window's setup gave GLFW no error callback";
    of::priv::resetToolkitState();
    EXPECT_EQ(glfwSetErrorCallback(nullptr), nullptr);
}

// The built program as a user meets it.
class ProgramOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (DISPLAY)";
    }

    // Starts the program and waits for its window, which must be 1000 x 1000.
    unsigned long startAndFindWindow(ProgramRun& program) {
        if (!program.start()) {
            ADD_FAILURE() << "couldn't start " << MESHLING_BINARY;
            return 0;
        }
        unsigned long window = program.findWindow();
        if (!window) {
            ADD_FAILURE() << "no window; output:\n" << program.output() << program.errors();
            return 0;
        }
        WindowGeometry geometry = windowGeometry(window);
        EXPECT_TRUE(geometry.found);
        EXPECT_EQ(geometry.width, 1000);
        EXPECT_EQ(geometry.height, 1000);
        return window;
    }

    void expectCleanEnd(ProgramRun& program) {
        ASSERT_TRUE(program.wait()) << "still running; output:\n" << program.output();
        EXPECT_EQ(program.endSignal(), 0);
        EXPECT_EQ(program.exitStatus(), 0) << program.errors();
        std::string out = program.output();
        EXPECT_EQ(out.rfind("[notice ] 1000 : 1000\n[notice ] 1000 : 1000\n", 0), 0u) << out;
    }
};

TEST_F(ProgramOnDisplay, OpensAt1000By1000AndEndsOnEscape) {
    ProgramRun program(MESHLING_BINARY);
    unsigned long window = startAndFindWindow(program);
    ASSERT_NE(window, 0u);
    // Real key input to the focused window: the window takes the focus when it is shown.
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    expectCleanEnd(program);
}

TEST_F(ProgramOnDisplay, EndsCleanlyOnSigterm) {
    ProgramRun program(MESHLING_BINARY);
    ASSERT_NE(startAndFindWindow(program), 0u);
    program.sendSignal(SIGTERM);
    expectCleanEnd(program);
}

// Without an X server at DISPLAY no window opens: the program says so in two lines and
// ends with status 1, not with the 0 of a run that the user ended.
TEST(ProgramWithoutDisplay, WritesTwoErrorLinesAndEndsWithStatusOne) {
    std::string display;
    for (int n = 9000; display.empty(); ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) && !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            display = ":" + number;
    }
    ProgramRun program(MESHLING_BINARY, {}, {{"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}});
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.wait());
    EXPECT_EQ(program.endSignal(), 0);
    EXPECT_EQ(program.exitStatus(), 1);
    EXPECT_EQ(program.errors(), "[ error ] ofAppGLFWWindow: GLFW error 65544: X11: Failed to open display " + display +
                                    "\n[ error ] ofAppGLFWWindow: couldn't initialise GLFW: is a display available "
                                    "(DISPLAY)?\n");
}

}  // namespace
