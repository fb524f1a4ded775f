#pragma once
// The window on a display: a GLFW window with an OpenGL 2.1 context, created hidden
// and shown after the first frame's update; in full-screen mode it covers the primary
// monitor and GLFW shows it as it is made. GLFW's callbacks post into the window's
// ofCoreEvents, so input reaches the program exactly as a test posts it.

#include <map>
#include <memory>
#include <string>

#include "ofAppBaseWindow.h"

struct GLFWwindow;
class ofBaseRenderer;

class ofAppGLFWWindow : public ofAppBaseWindow {
public:
    ofAppGLFWWindow() = default;
    ~ofAppGLFWWindow() override;
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    void setup(const ofWindowSettings& settings) override;
    void update() override;
    void draw() override;
    void pollEvents() override;

    bool getWindowShouldClose() override;
    bool isOpen() const override { return window != nullptr; }
    void close() override;
    void makeCurrent() override;

    int getWindowWidth() const override;
    int getWindowHeight() const override;
    int getWidth() const override;
    int getHeight() const override;
    void setWindowShape(int width, int height) override;
    void focus() override;

    GLFWwindow* getGLFWWindow() const { return window; }

private:
    static void onError(int code, const char* description);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursorPosition(GLFWwindow* w, double x, double y);
    static void onCursorEnter(GLFWwindow* w, int entered);
    static void onScroll(GLFWwindow* w, double x, double y);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onDrop(GLFWwindow* w, int count, const char** paths);

    // Pixels of the drawing surface per screen coordinate (1 on X11), asked of the server.
    float pixelScale() const;
    // A character key's press waits here for its character from the char callback.
    void deliverPendingPress();

    GLFWwindow* window = nullptr;
    std::shared_ptr<ofBaseRenderer> renderer;
    bool visible = false;
    // pixelScale() as of the last resize, for the pointer callbacks, which come in bulk.
    float pointerScale = 1.0f;

    // Last cursor report, in pixels: button and scroll events take their position from
    // here, since a live query inside a callback is stale when input comes in a batch.
    int cursorX = 0, cursorY = 0;
    // The toolkit button held for drags (the latest press still down), -1 when none.
    int dragButton = -1;
    int buttonsDown = 0;

    struct PendingPress {
        bool waiting = false;
        int glfwKey = 0;
        int scancode = 0;
        int mods = 0;
        bool isRepeat = false;
    } pending;
    // The key value each held scancode reported at its press, so that its release
    // reports the same value whatever the modifiers are by then.
    std::map<int, int> pressedValues;
};

namespace of::priv {
// Takes off GLFW's error callback, which a window's setup sets, once no GLFW window lives,
// as a fresh process has none (the reset calls it).
void resetGLFWErrorCallback();
}  // namespace of::priv
