#include "ofAppGLFWWindow.h"

// No OpenGL header: the gl module is the only code that calls OpenGL.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "ofGLRenderer.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "ofRenderer.h"

namespace {

constexpr const char* kModule = "ofAppGLFWWindow";

// GLFW is initialised with the first window and terminated with the last.
int liveWindows = 0;

ofAppGLFWWindow* owner(GLFWwindow* w) { return static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(w)); }

// The toolkit code of a key that produces no character; 0 for a key that may produce one.
// -1 for keys that have neither (lock keys, print screen, menu): they are not delivered.
int specialKeyCode(int glfwKey) {
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
        case GLFW_KEY_TAB: return OF_KEY_TAB;
        case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
        case GLFW_KEY_DELETE: return OF_KEY_DEL;
        case GLFW_KEY_INSERT: return OF_KEY_INSERT;
        case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
        case GLFW_KEY_LEFT: return OF_KEY_LEFT;
        case GLFW_KEY_DOWN: return OF_KEY_DOWN;
        case GLFW_KEY_UP: return OF_KEY_UP;
        case GLFW_KEY_PAGE_UP: return OF_KEY_PAGE_UP;
        case GLFW_KEY_PAGE_DOWN: return OF_KEY_PAGE_DOWN;
        case GLFW_KEY_HOME: return OF_KEY_HOME;
        case GLFW_KEY_END: return OF_KEY_END;
        case GLFW_KEY_LEFT_SHIFT:
        case GLFW_KEY_RIGHT_SHIFT: return OF_KEY_SHIFT;
        case GLFW_KEY_LEFT_CONTROL:
        case GLFW_KEY_RIGHT_CONTROL: return OF_KEY_CONTROL;
        case GLFW_KEY_LEFT_ALT:
        case GLFW_KEY_RIGHT_ALT: return OF_KEY_ALT;
        case GLFW_KEY_LEFT_SUPER:
        case GLFW_KEY_RIGHT_SUPER: return OF_KEY_SUPER;
        case GLFW_KEY_CAPS_LOCK:
        case GLFW_KEY_SCROLL_LOCK:
        case GLFW_KEY_NUM_LOCK:
        case GLFW_KEY_PRINT_SCREEN:
        case GLFW_KEY_PAUSE:
        case GLFW_KEY_MENU: return -1;
        default: break;
    }
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) return OF_KEY_F1 + (glfwKey - GLFW_KEY_F1);
    if (glfwKey > GLFW_KEY_F12 && glfwKey <= GLFW_KEY_F25) return -1;
    return 0;
}

// What a character key gives when GLFW reports no character for it: GLFW leaves out
// the character while Control or Alt is held. Control with a letter gives the control
// character, as the keyboard map would; otherwise the key's own unshifted character.
int characterWithoutReport(int glfwKey, int mods) {
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
        if (mods & GLFW_MOD_CONTROL) return glfwKey - GLFW_KEY_A + 1;
        return (mods & GLFW_MOD_SHIFT) ? glfwKey : glfwKey - GLFW_KEY_A + 'a';
    }
    if (glfwKey >= 32 && glfwKey <= 126) return glfwKey;
    return 0;
}

// GLFW numbers the buttons left, right, middle; the toolkit left, middle, right.
int toolkitButton(int glfwButton) {
    if (glfwButton == GLFW_MOUSE_BUTTON_RIGHT) return OF_MOUSE_BUTTON_RIGHT;
    if (glfwButton == GLFW_MOUSE_BUTTON_MIDDLE) return OF_MOUSE_BUTTON_MIDDLE;
    return glfwButton;
}

int firstUtf16Unit(unsigned int codepoint) {
    if (codepoint < 0x10000) return int(codepoint);
    return int(0xD800 + ((codepoint - 0x10000) >> 10));
}

}  // namespace

namespace of::priv {
std::shared_ptr<ofAppBaseWindow> makeGLFWWindow() { return std::make_shared<ofAppGLFWWindow>(); }

// GLFW keeps its error callback through glfwTerminate; while a window lives, the callback
// is still that window's.
void resetGLFWErrorCallback() {
    if (liveWindows == 0) glfwSetErrorCallback(nullptr);
}
}  // namespace of::priv

ofAppGLFWWindow::~ofAppGLFWWindow() { close(); }

void ofAppGLFWWindow::onError(int code, const char* description) {
    ofLogError(kModule) << "GLFW error " << code << ": " << description;
}

void ofAppGLFWWindow::setup(const ofWindowSettings& settings) {
    if (window) return;
    if (settings.windowMode != OF_WINDOW && settings.windowMode != OF_FULLSCREEN) {
        ofLogError(kModule) << "couldn't open a window in mode " << int(settings.windowMode)
                            << ": only " << int(OF_WINDOW) << " (a window) and " << int(OF_FULLSCREEN)
                            << " (full screen) are supported";
        return;
    }
    glfwSetErrorCallback(&ofAppGLFWWindow::onError);
    if (liveWindows == 0 && !glfwInit()) {
        ofLogError(kModule) << "couldn't initialise GLFW: is a display available (DISPLAY)?";
        return;
    }
    // Full screen covers the primary monitor at the video mode it has, so the screen keeps
    // its resolution; the requested size is not used. GLFW shows such a window at once.
    GLFWmonitor* monitor = nullptr;
    int width = settings.width, height = settings.height, refreshRate = GLFW_DONT_CARE;
    if (settings.windowMode == OF_FULLSCREEN) {
        monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* video = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!video) {
            ofLogError(kModule) << "couldn't open a full-screen window: no monitor was found";
            if (liveWindows == 0) glfwTerminate();
            return;
        }
        width = video->width;
        height = video->height;
        refreshRate = video->refreshRate;
    }
    // The font is looked up while the window and Mesa start.
    of::priv::startFontLookup();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, settings.glVersionMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, settings.glVersionMinor);
    glfwWindowHint(GLFW_REFRESH_RATE, refreshRate);
    // Shown by update() after the first frame's update, so setup's resize is never seen.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    window = glfwCreateWindow(width, height, settings.title.c_str(), monitor, nullptr);
    if (!window) {
        ofLogError(kModule) << "couldn't create a " << width << "x" << height
                            << " window with an OpenGL " << settings.glVersionMajor << "."
                            << settings.glVersionMinor << " context";
        if (liveWindows == 0) glfwTerminate();
        return;
    }
    ++liveWindows;
    glfwSetWindowUserPointer(window, this);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    glfwSetMouseButtonCallback(window, &ofAppGLFWWindow::onMouseButton);
    glfwSetCursorPosCallback(window, &ofAppGLFWWindow::onCursorPosition);
    glfwSetCursorEnterCallback(window, &ofAppGLFWWindow::onCursorEnter);
    glfwSetScrollCallback(window, &ofAppGLFWWindow::onScroll);
    glfwSetKeyCallback(window, &ofAppGLFWWindow::onKey);
    glfwSetCharCallback(window, &ofAppGLFWWindow::onChar);
    glfwSetFramebufferSizeCallback(window, &ofAppGLFWWindow::onFramebufferSize);
    glfwSetDropCallback(window, &ofAppGLFWWindow::onDrop);

    pointerScale = pixelScale();
    // The renderer sets up GL for the context (GLEW included); this window touches no GL.
    renderer = std::make_shared<ofGLRenderer>(kModule);
    of::priv::setCurrentRenderer(renderer);
}

void ofAppGLFWWindow::update() {
    coreEvents.notifyUpdate();
    if (window && !visible) {
        glfwShowWindow(window);
        visible = true;
        double x = 0, y = 0;
        glfwGetCursorPos(window, &x, &y);
        cursorX = int(x * pointerScale);
        cursorY = int(y * pointerScale);
    }
}

void ofAppGLFWWindow::draw() {
    if (!window) return;
    ofBaseRenderer& current = ofGetCurrentRenderer();
    current.startRender(getWidth(), getHeight());
    coreEvents.notifyDraw();
    current.finishRender();
    glfwSwapBuffers(window);
}

void ofAppGLFWWindow::pollEvents() {
    if (!window) return;
    glfwPollEvents();
    deliverPendingPress();
}

bool ofAppGLFWWindow::getWindowShouldClose() { return !window || glfwWindowShouldClose(window); }

void ofAppGLFWWindow::close() {
    if (!window) return;
    coreEvents.disable();
    glfwMakeContextCurrent(window);
    // The renderer may hold GL objects: it goes while its context still exists.
    if (renderer && of::priv::getCurrentRendererPtr() == renderer) of::priv::setCurrentRenderer(nullptr);
    renderer.reset();
    glfwSetWindowUserPointer(window, nullptr);
    glfwDestroyWindow(window);
    window = nullptr;
    visible = false;
    if (--liveWindows == 0) glfwTerminate();
}

void ofAppGLFWWindow::makeCurrent() {
    if (window) glfwMakeContextCurrent(window);
}

int ofAppGLFWWindow::getWindowWidth() const {
    int w = 0, h = 0;
    if (window) glfwGetWindowSize(window, &w, &h);
    return w;
}

int ofAppGLFWWindow::getWindowHeight() const {
    int w = 0, h = 0;
    if (window) glfwGetWindowSize(window, &w, &h);
    return h;
}

int ofAppGLFWWindow::getWidth() const {
    int w = 0, h = 0;
    if (window) glfwGetFramebufferSize(window, &w, &h);
    return w;
}

int ofAppGLFWWindow::getHeight() const {
    int w = 0, h = 0;
    if (window) glfwGetFramebufferSize(window, &w, &h);
    return h;
}

float ofAppGLFWWindow::pixelScale() const {
    int windowWidth = getWindowWidth();
    return windowWidth > 0 ? float(getWidth()) / float(windowWidth) : 1.0f;
}

void ofAppGLFWWindow::setWindowShape(int width, int height) {
    if (!window) return;
    // The size is asked in pixels; GLFW takes screen coordinates. The position stays.
    float scale = pixelScale();
    glfwSetWindowSize(window, int(float(width) / scale), int(float(height) / scale));
}

void ofAppGLFWWindow::focus() {
    if (!window) return;
    // GLFW sends the raise and the focus without waiting for them. The file dialog is
    // drawn over another connection to the X server (GTK's), which the server may serve
    // first: a raise that lands after the next dialog is shown puts that dialog behind
    // this window and takes its keyboard. Asking for the focus is a round trip on
    // GLFW's connection, so when it returns both requests have taken effect.
    glfwFocusWindow(window);
    glfwGetWindowAttrib(window, GLFW_FOCUSED);
}

void ofAppGLFWWindow::onMouseButton(GLFWwindow* w, int glfwButton, int action, int) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    int button = toolkitButton(glfwButton);
    if (action == GLFW_PRESS) {
        self->buttonsDown |= 1 << button;
        self->dragButton = button;
        self->coreEvents.notifyMousePressed(self->cursorX, self->cursorY, button);
    } else {
        self->buttonsDown &= ~(1 << button);
        if (self->dragButton == button) {
            self->dragButton = -1;
            for (int b = 0; b <= GLFW_MOUSE_BUTTON_LAST && self->dragButton < 0; ++b)
                if (self->buttonsDown & (1 << b)) self->dragButton = b;
        }
        self->coreEvents.notifyMouseReleased(self->cursorX, self->cursorY, button);
    }
}

void ofAppGLFWWindow::onCursorPosition(GLFWwindow* w, double x, double y) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    self->cursorX = int(x * self->pointerScale);
    self->cursorY = int(y * self->pointerScale);
    if (self->dragButton >= 0)
        self->coreEvents.notifyMouseDragged(self->cursorX, self->cursorY, self->dragButton);
    else
        self->coreEvents.notifyMouseMoved(self->cursorX, self->cursorY);
}

void ofAppGLFWWindow::onCursorEnter(GLFWwindow* w, int entered) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    if (entered)
        self->coreEvents.notifyMouseEntered(self->cursorX, self->cursorY);
    else
        self->coreEvents.notifyMouseExited(self->cursorX, self->cursorY);
}

void ofAppGLFWWindow::onScroll(GLFWwindow* w, double x, double y) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    self->coreEvents.notifyMouseScrolled(self->cursorX, self->cursorY, float(x), float(y));
}

void ofAppGLFWWindow::deliverPendingPress() {
    if (!pending.waiting) return;
    pending.waiting = false;
    int value = characterWithoutReport(pending.glfwKey, pending.mods);
    if (value == 0) return;
    pressedValues[pending.scancode] = value;
    coreEvents.notifyKeyPressed(value, pending.glfwKey, pending.scancode, uint32_t(value), pending.isRepeat);
}

// GLFW reports a key first, then the character it produced (if any): a character key's
// press is held back until its character arrives, and goes out as that character.
void ofAppGLFWWindow::onKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    self->deliverPendingPress();
    int special = specialKeyCode(key);
    if (action == GLFW_RELEASE) {
        auto held = self->pressedValues.find(scancode);
        if (held == self->pressedValues.end()) return;
        int value = held->second;
        self->pressedValues.erase(held);
        self->coreEvents.notifyKeyReleased(value, key, scancode, special > 0 ? 0 : uint32_t(value));
        return;
    }
    bool isRepeat = action == GLFW_REPEAT;
    if (special > 0) {
        self->pressedValues[scancode] = special;
        self->coreEvents.notifyKeyPressed(special, key, scancode, 0, isRepeat);
    } else if (special == 0) {
        self->pending = PendingPress{true, key, scancode, mods, isRepeat};
    }
}

void ofAppGLFWWindow::onChar(GLFWwindow* w, unsigned int codepoint) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    int value = firstUtf16Unit(codepoint);
    if (self->pending.waiting) {
        self->pending.waiting = false;
        self->pressedValues[self->pending.scancode] = value;
        self->coreEvents.notifyKeyPressed(value, self->pending.glfwKey, self->pending.scancode, codepoint,
                                          self->pending.isRepeat);
    } else {
        // A character without a key of its own (an input method's composition).
        self->coreEvents.notifyKeyPressed(value, -1, -1, codepoint, false);
    }
}

void ofAppGLFWWindow::onFramebufferSize(GLFWwindow* w, int width, int height) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    self->pointerScale = self->pixelScale();
    self->coreEvents.notifyWindowResized(width, height);
}

void ofAppGLFWWindow::onDrop(GLFWwindow* w, int count, const char** paths) {
    ofAppGLFWWindow* self = owner(w);
    if (!self) return;
    ofDragInfo info;
    for (int i = 0; i < count; ++i) info.files.emplace_back(paths[i]);
    info.x = float(self->cursorX);
    info.y = float(self->cursorY);
    self->coreEvents.notifyDragEvent(std::move(info));
}
