#pragma once
// The frame loop: owns the windows and the application, attaches the application's
// handlers to the window's events, and runs update, draw and input each frame.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

class ofMainLoop {
public:
    ofMainLoop() = default;
    ~ofMainLoop();

    // Makes a window with the current window factory and adds it.
    std::shared_ptr<ofAppBaseWindow> createWindow(const ofWindowSettings& settings);
    // Puts the loop's Escape handler on the window's key-pressed event at 200.
    void addWindow(const std::shared_ptr<ofAppBaseWindow>& window);

    // Records the application against the newest window, attaches its 21 handlers at
    // 100, makes the window current and raises the setup event.
    void run(const std::shared_ptr<ofBaseApp>& app);
    // Runs frames until a close is asked for or no window is left; returns the status.
    int loop();
    // One frame of every window: close it if asked, else update, draw, poll input.
    void loopOnce();
    // Raises the exit event of every window still held, detaches the application and
    // forgets it.
    void exit();

    void shouldClose(int status);
    bool isClosing() const { return closing; }
    int getStatus() const { return status; }

    std::shared_ptr<ofAppBaseWindow> getCurrentWindow() const { return currentWindow; }

    // The Escape handler (priority 200 on every window's key-pressed event): Escape
    // always ends the run.
    bool keyPressed(ofKeyEventArgs& key);

private:
    void attach(ofAppBaseWindow& window, ofBaseApp& app);
    void detach(ofAppBaseWindow& window);
    void closeWindow(const std::shared_ptr<ofAppBaseWindow>& window);
    // Turns a pending termination signal into a close; true when the loop is to stop.
    bool stopForSignal();
    void setCurrentWindow(const std::shared_ptr<ofAppBaseWindow>& window);

    std::vector<std::shared_ptr<ofAppBaseWindow>> windows;
    std::vector<ofAppBaseWindow*> exited;
    std::shared_ptr<ofAppBaseWindow> currentWindow;
    std::shared_ptr<ofBaseApp> app;
    // What the loop registered on each window's events: its Escape handler, and the
    // application's handlers while it runs there. Declared after the windows, so that
    // the registrations go before the windows do.
    struct WindowListeners {
        ofEventListener escape;
        std::vector<ofEventListener> app;
    };
    std::map<const ofAppBaseWindow*, WindowListeners> listeners;
    bool closing = false;
    int status = 0;
};

void ofSetupOpenGL(int width, int height, ofWindowMode mode);
void ofSetupOpenGL(int width, int height, int mode);
// Runs the application to its end; the runner owns the object and deletes it before
// returning the loop's status. When the window it runs in never opened, the process
// ends there with status 1 instead.
int ofRunApp(ofBaseApp* app);
int ofRunApp(std::shared_ptr<ofBaseApp> app);

void ofExit(int status = 0);

std::shared_ptr<ofAppBaseWindow> ofGetCurrentWindow();
ofAppBaseWindow* ofGetWindowPtr();
void ofSetWindowShape(int width, int height);
int ofGetWindowWidth();
int ofGetWindowHeight();
int ofGetWidth();
int ofGetHeight();

namespace of::priv {
std::shared_ptr<ofMainLoop> mainLoop();
// The two ends of a run, as ofRunApp makes it around the frames, for callers that run
// the frames themselves. The start hands the application to the loop, which attaches it
// to the newest window and raises setup. The end raises the exit event, detaches the
// application and lets go of it (it is destroyed there unless the caller still holds it),
// then lets go of the loop with its windows, the current events and the renderer.
void startRun(std::shared_ptr<ofBaseApp> app);
void endRun();
// A fresh loop, for tests that run the application more than once in one process.
void resetMainLoop();

using WindowFactory = std::function<std::shared_ptr<ofAppBaseWindow>()>;
// The default factory makes the GLFW window; tests choose the window-less one.
void setWindowFactory(WindowFactory factory);
std::shared_ptr<ofAppBaseWindow> makeNoWindow();
std::shared_ptr<ofAppBaseWindow> makeGLFWWindow();

// Installs the handler for TERM, QUIT, INT, HUP and ABRT; it only records the signal.
void installSignalHandlers();
// Puts back what those signals did before the first install (the reset calls it).
void restoreSignalHandlers();
// The last signal received, 0 when none.
int pendingSignal();
void clearPendingSignal();
}  // namespace of::priv
