#include "ofMainLoop.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "ofLog.h"
#include "ofRenderer.h"
#include "ofUtils.h"

namespace {

std::shared_ptr<ofMainLoop>& loopInstance() {
    static std::shared_ptr<ofMainLoop> loop = std::make_shared<ofMainLoop>();
    return loop;
}

of::priv::WindowFactory& windowFactory() {
    static of::priv::WindowFactory factory = [] { return of::priv::makeGLFWWindow(); };
    return factory;
}

volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void recordSignal(int signal) { receivedSignal = signal; }

constexpr int kHandledSignals[] = {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT};
// What each handled signal did before the first install, for the reset to put back.
struct sigaction previousActions[std::size(kHandledSignals)];
bool handlersInstalled = false;

}  // namespace

namespace of::priv {

std::shared_ptr<ofMainLoop> mainLoop() { return loopInstance(); }
void resetMainLoop() { loopInstance() = std::make_shared<ofMainLoop>(); }
void setWindowFactory(WindowFactory factory) { windowFactory() = std::move(factory); }
std::shared_ptr<ofAppBaseWindow> makeNoWindow() { return std::make_shared<ofAppNoWindow>(); }

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kHandledSignals); ++i)
        sigaction(kHandledSignals[i], &action, handlersInstalled ? nullptr : &previousActions[i]);
    handlersInstalled = true;
}

void restoreSignalHandlers() {
    if (!handlersInstalled) return;
    for (size_t i = 0; i < std::size(kHandledSignals); ++i) sigaction(kHandledSignals[i], &previousActions[i], nullptr);
    handlersInstalled = false;
}

int pendingSignal() { return receivedSignal; }
void clearPendingSignal() { receivedSignal = 0; }

}  // namespace of::priv

ofMainLoop::~ofMainLoop() {
    if (app) exit();
}

std::shared_ptr<ofAppBaseWindow> ofMainLoop::createWindow(const ofWindowSettings& settings) {
    auto window = windowFactory()();
    addWindow(window);
    window->setup(settings);
    return window;
}

void ofMainLoop::addWindow(const std::shared_ptr<ofAppBaseWindow>& window) {
    listeners[window.get()].escape =
        window->events().keyPressed.newListener(this, &ofMainLoop::keyPressed, OF_EVENT_ORDER_AFTER_APP);
    windows.push_back(window);
    setCurrentWindow(window);
}

void ofMainLoop::setCurrentWindow(const std::shared_ptr<ofAppBaseWindow>& window) {
    currentWindow = window;
    of::priv::setCurrentCoreEvents(window ? &window->events() : nullptr);
    if (window) window->makeCurrent();
}

namespace {
// The application's 21 handlers and the window events they go on.
template <class Apply>
void eachAttachment(ofCoreEvents& e, Apply apply) {
    apply(e.setup, static_cast<void (ofBaseApp::*)(ofEventArgs&)>(&ofBaseApp::setup));
    apply(e.update, static_cast<void (ofBaseApp::*)(ofEventArgs&)>(&ofBaseApp::update));
    apply(e.draw, static_cast<void (ofBaseApp::*)(ofEventArgs&)>(&ofBaseApp::draw));
    apply(e.exit, static_cast<void (ofBaseApp::*)(ofEventArgs&)>(&ofBaseApp::exit));
    apply(e.windowResized, static_cast<void (ofBaseApp::*)(ofResizeEventArgs&)>(&ofBaseApp::windowResized));
    using Key = void (ofBaseApp::*)(ofKeyEventArgs&);
    apply(e.keyPressed, static_cast<Key>(&ofBaseApp::keyPressed));
    apply(e.keyReleased, static_cast<Key>(&ofBaseApp::keyReleased));
    using Mouse = void (ofBaseApp::*)(ofMouseEventArgs&);
    apply(e.mouseMoved, static_cast<Mouse>(&ofBaseApp::mouseMoved));
    apply(e.mouseDragged, static_cast<Mouse>(&ofBaseApp::mouseDragged));
    apply(e.mousePressed, static_cast<Mouse>(&ofBaseApp::mousePressed));
    apply(e.mouseReleased, static_cast<Mouse>(&ofBaseApp::mouseReleased));
    apply(e.mouseScrolled, static_cast<Mouse>(&ofBaseApp::mouseScrolled));
    apply(e.mouseEntered, static_cast<Mouse>(&ofBaseApp::mouseEntered));
    apply(e.mouseExited, static_cast<Mouse>(&ofBaseApp::mouseExited));
    apply(e.messageEvent, static_cast<void (ofBaseApp::*)(ofMessage&)>(&ofBaseApp::messageReceived));
    apply(e.fileDragEvent, static_cast<void (ofBaseApp::*)(ofDragInfo&)>(&ofBaseApp::dragged));
    using Touch = void (ofBaseApp::*)(ofTouchEventArgs&);
    apply(e.touchDown, static_cast<Touch>(&ofBaseApp::touchDown));
    apply(e.touchMoved, static_cast<Touch>(&ofBaseApp::touchMoved));
    apply(e.touchUp, static_cast<Touch>(&ofBaseApp::touchUp));
    apply(e.touchDoubleTap, static_cast<Touch>(&ofBaseApp::touchDoubleTap));
    apply(e.touchCancelled, static_cast<Touch>(&ofBaseApp::touchCancelled));
}
}  // namespace

void ofMainLoop::attach(ofAppBaseWindow& window, ofBaseApp& a) {
    auto& attachments = listeners[&window].app;
    eachAttachment(window.events(), [&](auto& event, auto method) {
        attachments.push_back(event.newListener(&a, method, OF_EVENT_ORDER_APP));
    });
}

void ofMainLoop::detach(ofAppBaseWindow& window) { listeners[&window].app.clear(); }

void ofMainLoop::run(const std::shared_ptr<ofBaseApp>& newApp) {
    if (windows.empty()) return;
    app = newApp;
    auto window = windows.back();
    attach(*window, *app);
    setCurrentWindow(window);
    window->events().notifySetup();
    of::priv::flushLog();
}

int ofMainLoop::loop() {
    // At most 60 frames a second, so that an idle window doesn't keep a core busy.
    constexpr auto framePeriod = std::chrono::microseconds(16667);
    auto nextFrame = std::chrono::steady_clock::now();
    // A signal ends the run at the next test, before any further frame: one that came
    // during setup leaves no frame at all.
    while (!stopForSignal() && !windows.empty()) {
        loopOnce();
        nextFrame += framePeriod;
        auto now = std::chrono::steady_clock::now();
        if (nextFrame > now) std::this_thread::sleep_for(nextFrame - now);
        else nextFrame = now;
    }
    return status;
}

void ofMainLoop::loopOnce() {
    auto snapshot = windows;
    for (auto& window : snapshot) {
        if (window->getWindowShouldClose()) {
            closeWindow(window);
            continue;
        }
        setCurrentWindow(window);
        window->update();
        // What the update wrote (a full build's lines) goes out before the frame is drawn.
        of::priv::flushLog();
        window->draw();
        of::priv::incrementFrameNum();
        window->pollEvents();
    }
    of::priv::flushLog();
}

void ofMainLoop::closeWindow(const std::shared_ptr<ofAppBaseWindow>& window) {
    if (std::find(exited.begin(), exited.end(), window.get()) == exited.end()) {
        exited.push_back(window.get());
        window->events().notifyExit();
    }
    window->close();
    listeners.erase(window.get());
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    if (currentWindow == window) setCurrentWindow(windows.empty() ? nullptr : windows.front());
}

void ofMainLoop::exit() {
    for (auto& window : windows) {
        if (std::find(exited.begin(), exited.end(), window.get()) == exited.end()) {
            exited.push_back(window.get());
            window->events().notifyExit();
        }
        detach(*window);
        // Nothing is delivered once the run is over, whatever is still registered.
        window->events().disable();
    }
    app.reset();
    of::priv::flushLog();
}

bool ofMainLoop::stopForSignal() {
    if (int signal = of::priv::pendingSignal()) shouldClose(signal);
    return closing;
}

void ofMainLoop::shouldClose(int newStatus) {
    closing = true;
    status = newStatus;
}

bool ofMainLoop::keyPressed(ofKeyEventArgs& key) {
    if (key.key == OF_KEY_ESC) shouldClose(0);
    return false;
}

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
    of::priv::installSignalHandlers();
    ofWindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.windowMode = mode;
    of::priv::mainLoop()->createWindow(settings);
}

void ofSetupOpenGL(int width, int height, int mode) { ofSetupOpenGL(width, height, ofWindowMode(mode)); }

int ofRunApp(ofBaseApp* app) { return ofRunApp(std::shared_ptr<ofBaseApp>(app)); }

int ofRunApp(std::shared_ptr<ofBaseApp> app) {
    // A run whose window never opened (no display) still goes through setup and exit,
    // then ends the process with status 1, so that a script or a launcher sees the failed
    // start; every other run returns the loop's status to its caller.
    auto window = of::priv::mainLoop()->getCurrentWindow();
    const bool neverOpened = window && !window->isOpen();
    window.reset();
    of::priv::startRun(std::move(app));  // the loop holds the only reference
    const int status = of::priv::mainLoop()->loop();
    of::priv::endRun();
    if (neverOpened) std::exit(1);
    return status;
}

namespace of::priv {

void startRun(std::shared_ptr<ofBaseApp> app) { mainLoop()->run(app); }

void endRun() {
    auto loop = mainLoop();
    loop->exit();  // drops the loop's reference: the application is destroyed here
    // Windows go before the process ends, so that the display connection closes cleanly:
    // with the last reference to the loop, at the end of this call.
    resetMainLoop();
    setCurrentCoreEvents(nullptr);
    setCurrentRenderer(nullptr);
}

}  // namespace of::priv

void ofExit(int status) { of::priv::mainLoop()->shouldClose(status); }

std::shared_ptr<ofAppBaseWindow> ofGetCurrentWindow() { return of::priv::mainLoop()->getCurrentWindow(); }
ofAppBaseWindow* ofGetWindowPtr() { return ofGetCurrentWindow().get(); }

void ofSetWindowShape(int width, int height) {
    if (auto w = ofGetCurrentWindow()) w->setWindowShape(width, height);
}
int ofGetWindowWidth() { auto w = ofGetCurrentWindow(); return w ? w->getWindowWidth() : 0; }
int ofGetWindowHeight() { auto w = ofGetCurrentWindow(); return w ? w->getWindowHeight() : 0; }
int ofGetWidth() { auto w = ofGetCurrentWindow(); return w ? w->getWidth() : 0; }
int ofGetHeight() { auto w = ofGetCurrentWindow(); return w ? w->getHeight() : 0; }
