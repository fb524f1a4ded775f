#pragma once
// The window's events and their argument records. A window posts its input here
// through the notify functions; so does a test, with no window at all.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ofEvent.h"

class ofEventArgs {};

class ofKeyEventArgs : public ofEventArgs {
public:
    enum Type { Pressed, Released };
    Type type = Pressed;
    int key = 0;       // the character typed, or one of the OF_KEY_ codes
    int keycode = 0;   // the window system's key code
    int scancode = 0;
    uint32_t codepoint = 0;
    bool isRepeat = false;
};

class ofMouseEventArgs : public ofEventArgs {
public:
    enum Type { Pressed, Moved, Released, Dragged, Scrolled, Entered, Exited };
    ofMouseEventArgs() = default;
    ofMouseEventArgs(Type type_, float x_, float y_, int button_ = 0)
        : type(type_), x(x_), y(y_), button(button_) {}
    Type type = Pressed;
    float x = 0;
    float y = 0;
    int button = 0;
    float scrollX = 0;
    float scrollY = 0;
};

class ofResizeEventArgs : public ofEventArgs {
public:
    int width = 0;
    int height = 0;
};

class ofTouchEventArgs : public ofEventArgs {
public:
    int id = 0;
    float x = 0, y = 0;
};

class ofDragInfo {
public:
    std::vector<std::string> files;
    float x = 0, y = 0;
};

class ofMessage {
public:
    std::string message;
};

enum ofMouseButton { OF_MOUSE_BUTTON_LEFT = 0, OF_MOUSE_BUTTON_MIDDLE = 1, OF_MOUSE_BUTTON_RIGHT = 2 };

enum ofKey {
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_MODIFIER = 0x0100,
    OF_KEY_BACKSPACE = 8,
    OF_KEY_DEL = 127,
    OF_KEY_F1 = (1 | OF_KEY_MODIFIER),
    OF_KEY_LEFT = (100 | OF_KEY_MODIFIER),
    OF_KEY_UP = (101 | OF_KEY_MODIFIER),
    OF_KEY_RIGHT = (102 | OF_KEY_MODIFIER),
    OF_KEY_DOWN = (103 | OF_KEY_MODIFIER),
    OF_KEY_PAGE_UP = (104 | OF_KEY_MODIFIER),
    OF_KEY_PAGE_DOWN = (105 | OF_KEY_MODIFIER),
    OF_KEY_HOME = (106 | OF_KEY_MODIFIER),
    OF_KEY_END = (107 | OF_KEY_MODIFIER),
    OF_KEY_INSERT = (108 | OF_KEY_MODIFIER),
    OF_KEY_CONTROL = 0x200,
    OF_KEY_ALT = 0x400,
    OF_KEY_SHIFT = 0x800,
    OF_KEY_SUPER = 0x1000,
    OF_KEY_TAB = 9,
};

// One window's events, and what its input has left behind (the keys held).
class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;
    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofMouseEventArgs> mouseScrolled;
    ofEvent<ofMouseEventArgs> mouseEntered;
    ofEvent<ofMouseEventArgs> mouseExited;
    ofEvent<ofTouchEventArgs> touchDown;
    ofEvent<ofTouchEventArgs> touchUp;
    ofEvent<ofTouchEventArgs> touchMoved;
    ofEvent<ofTouchEventArgs> touchDoubleTap;
    ofEvent<ofTouchEventArgs> touchCancelled;
    ofEvent<ofMessage> messageEvent;
    ofEvent<ofDragInfo> fileDragEvent;

    // Every event but the resize event stops delivering (a closed window).
    void disable();
    void enable();

    void notifySetup();
    void notifyUpdate();
    void notifyDraw();
    void notifyExit();
    void notifyKeyPressed(int key, int keycode = -1, int scancode = -1, uint32_t codepoint = 0, bool isRepeat = false);
    void notifyKeyReleased(int key, int keycode = -1, int scancode = -1, uint32_t codepoint = 0);
    void notifyMousePressed(int x, int y, int button);
    void notifyMouseReleased(int x, int y, int button);
    void notifyMouseDragged(int x, int y, int button);
    void notifyMouseMoved(int x, int y);
    void notifyMouseScrolled(int x, int y, float scrollX, float scrollY);
    void notifyMouseEntered(int x, int y);
    void notifyMouseExited(int x, int y);
    void notifyWindowResized(int width, int height);
    void notifyDragEvent(ofDragInfo info);

    bool getKeyPressed(int key = -1) const;
    // How many presses the window has posted so far, whoever took them: a listener that
    // remembers the count at its press can tell whether a later press went elsewhere.
    uint64_t getMousePressCount() const { return mousePressCount; }

private:
    void setEnabled(bool enabled);
    std::set<int> pressedKeys;
    uint64_t mousePressCount = 0;
};

// The core events of the current window. Without a window, those of a fallback
// object, so that toolkit code can always register.
ofCoreEvents& ofEvents();

namespace of::priv {
void setCurrentCoreEvents(ofCoreEvents* events);
// No current events, and fresh fallback ones with no listeners.
void resetEvents();
}

bool ofGetKeyPressed(int key = -1);
