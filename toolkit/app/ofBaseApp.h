/*
 * Each handler has two overloads: the plain one, empty by default, is what an application
 * overrides, and the one taking the event's arguments unpacks them and forwards to it. Overriding
 * an argument form instead replaces that forwarding for its event. Touch handlers follow the same
 * pattern, passing the touch id where the mouse passes its button.
 */
#pragma once
// The application base: the runner attaches the record-taking handlers to the window's
// events; each of the four life-cycle handlers calls its plain form.

#include "ofEvents.h"

class ofBaseApp {
public:
    ofBaseApp() = default;
    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int, int) {}
    virtual void keyPressed(int) {}
    virtual void keyReleased(int) {}
    virtual void mouseMoved(int, int) {}
    virtual void mouseDragged(int, int, int) {}
    virtual void mousePressed(int, int, int) {}
    virtual void mouseReleased(int, int, int) {}
    virtual void mouseScrolled(int, int, float, float) {}
    virtual void mouseEntered(int, int) {}
    virtual void mouseExited(int, int) {}
    virtual void dragEvent(ofDragInfo) {}
    virtual void gotMessage(ofMessage) {}

    // Both forms share a name, so the loop picks these by casting the member pointer; since it
    // calls through ofBaseApp, a subclass's plain override that hides these names in its own scope
    // is still reached.
    virtual void setup(ofEventArgs&) { setup(); }
    virtual void update(ofEventArgs&) { update(); }
    virtual void draw(ofEventArgs&) { draw(); }
    virtual void exit(ofEventArgs&) { exit(); }

    virtual void windowResized(ofResizeEventArgs& resize) { windowResized(resize.width, resize.height); }
    virtual void keyPressed(ofKeyEventArgs& key) { keyPressed(key.key); }
    virtual void keyReleased(ofKeyEventArgs& key) { keyReleased(key.key); }
    // int() truncates toward zero, so a cursor at x 12.7 reports 12 and one at -0.5 reports 0.
    virtual void mouseMoved(ofMouseEventArgs& mouse) { mouseMoved(int(mouse.x), int(mouse.y)); }
    virtual void mouseDragged(ofMouseEventArgs& mouse) { mouseDragged(int(mouse.x), int(mouse.y), mouse.button); }
    virtual void mousePressed(ofMouseEventArgs& mouse) { mousePressed(int(mouse.x), int(mouse.y), mouse.button); }
    virtual void mouseReleased(ofMouseEventArgs& mouse) { mouseReleased(int(mouse.x), int(mouse.y), mouse.button); }
    // The scroll amounts stay floats; only the position is truncated.
    virtual void mouseScrolled(ofMouseEventArgs& mouse) {
        mouseScrolled(int(mouse.x), int(mouse.y), mouse.scrollX, mouse.scrollY);
    }
    virtual void mouseEntered(ofMouseEventArgs& mouse) { mouseEntered(int(mouse.x), int(mouse.y)); }
    virtual void mouseExited(ofMouseEventArgs& mouse) { mouseExited(int(mouse.x), int(mouse.y)); }
    // The drag info and the message are copied into the plain form's by-value parameter.
    virtual void dragged(ofDragInfo& drag) { dragEvent(drag); }
    virtual void messageReceived(ofMessage& message) { gotMessage(message); }

    virtual void touchDown(int, int, int) {}
    virtual void touchMoved(int, int, int) {}
    virtual void touchUp(int, int, int) {}
    virtual void touchDoubleTap(int, int, int) {}
    virtual void touchCancelled(int, int, int) {}
    virtual void touchDown(ofTouchEventArgs& touch) { touchDown(int(touch.x), int(touch.y), touch.id); }
    virtual void touchMoved(ofTouchEventArgs& touch) { touchMoved(int(touch.x), int(touch.y), touch.id); }
    virtual void touchUp(ofTouchEventArgs& touch) { touchUp(int(touch.x), int(touch.y), touch.id); }
    virtual void touchDoubleTap(ofTouchEventArgs& touch) { touchDoubleTap(int(touch.x), int(touch.y), touch.id); }
    virtual void touchCancelled(ofTouchEventArgs& touch) { touchCancelled(int(touch.x), int(touch.y), touch.id); }

    // Sits in the base and is never read by the application.
    int mouseX = 0, mouseY = 0;
};
