#pragma once
// The window contract. The GLFW window and the window-less one post the same events
// into their ofCoreEvents, so the code above them runs the same with no display.

#include <memory>
#include <string>

#include "ofEvents.h"

// The GLFW window opens OF_WINDOW and OF_FULLSCREEN and refuses any other mode with an
// error line; the window-less one has no screen to fill and ignores the mode. The type
// is int-sized, so that any number handed to ofSetupOpenGL arrives as it was.
enum ofWindowMode : int { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

struct ofWindowSettings {
    int width = 1024;
    int height = 768;
    ofWindowMode windowMode = OF_WINDOW;
    std::string title;
    int glVersionMajor = 2;
    int glVersionMinor = 1;
};

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;

    virtual void setup(const ofWindowSettings& settings) = 0;
    // Frame steps: the update event (the window is shown after the first), the draw
    // event inside a begun and presented frame, then the input that arrived.
    virtual void update() = 0;
    virtual void draw() = 0;
    virtual void pollEvents() = 0;

    virtual bool getWindowShouldClose() = 0;
    virtual void close() = 0;
    virtual void makeCurrent() {}
    // Whether the window system gave the window (false when setup couldn't open it:
    // no display); a window-less window counts as open.
    virtual bool isOpen() const { return true; }

    // Window size in pixels, and the drawing surface's size in pixels.
    virtual int getWindowWidth() const = 0;
    virtual int getWindowHeight() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual void setWindowShape(int width, int height) = 0;
    // Gives the keyboard focus back to the window (after a modal dialog); returns once
    // the window system has done it.
    virtual void focus() {}

    ofCoreEvents& events() { return coreEvents; }

protected:
    ofCoreEvents coreEvents;
};

// A window without a display: sizes are numbers, frames draw into whatever renderer is
// current (it installs none; the tests give it a recording one), and input arrives only
// through the notify functions of its events.
class ofAppNoWindow : public ofAppBaseWindow {
public:
    void setup(const ofWindowSettings& settings) override;
    void update() override;
    void draw() override;
    void pollEvents() override {}
    bool getWindowShouldClose() override { return shouldClose; }
    void close() override { coreEvents.disable(); }
    int getWindowWidth() const override { return width; }
    int getWindowHeight() const override { return height; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    void setWindowShape(int w, int h) override;
    // Shown from the end of the first update on, as the real window is.
    bool isVisible() const { return visible; }

private:
    int width = 0, height = 0;
    bool shouldClose = false;
    bool visible = false;
};
