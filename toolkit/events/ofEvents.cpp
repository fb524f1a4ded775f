/*
 * Routes every notify function to its event and keeps the input state the events leave behind.
 * ofEvents() hands out the window's events once setCurrentCoreEvents has named them, and otherwise
 * a fallback object. resetEvents replaces that fallback, so listeners added to it go with it. The
 * key set and the press count are updated before the event is sent, even while the events are
 * disabled.
 */
#include "ofEvents.h"

#include <memory>

namespace {
// Not owned: the window that owns these events must clear it before they go.
ofCoreEvents* currentEvents = nullptr;

// Returned as the owning pointer itself, so that resetEvents can replace the object.
std::unique_ptr<ofCoreEvents>& fallbackEvents() {
    static std::unique_ptr<ofCoreEvents> fallback = std::make_unique<ofCoreEvents>();
    return fallback;
}
}  // namespace

ofCoreEvents& ofEvents() { return currentEvents ? *currentEvents : *fallbackEvents(); }

namespace of::priv {
void setCurrentCoreEvents(ofCoreEvents* events) { currentEvents = events; }
void resetEvents() {
    currentEvents = nullptr;
    // The old fallback is destroyed here, and its listeners with it. Handles made on it hold the
    // event only weakly, so their later unsubscribe does nothing.
    fallbackEvents() = std::make_unique<ofCoreEvents>();
}
}  // namespace of::priv

void ofCoreEvents::setEnabled(bool enabled) {
    auto apply = [enabled](auto& event) { enabled ? event.enable() : event.disable(); };
    // windowResized is left out, so a disabled window still learns its size.
    for (auto* e : {&setup, &update, &draw, &exit}) apply(*e);
    apply(keyPressed);
    apply(keyReleased);
    for (auto* e : {&mouseMoved, &mouseDragged, &mousePressed, &mouseReleased, &mouseScrolled, &mouseEntered, &mouseExited})
        apply(*e);
    for (auto* e : {&touchDown, &touchUp, &touchMoved, &touchDoubleTap, &touchCancelled}) apply(*e);
    apply(messageEvent);
    apply(fileDragEvent);
}

void ofCoreEvents::disable() { setEnabled(false); }
void ofCoreEvents::enable() { setEnabled(true); }

void ofCoreEvents::notifySetup() {
    ofEventArgs args;
    setup.notify(args);
}
void ofCoreEvents::notifyUpdate() {
    ofEventArgs args;
    update.notify(args);
}
void ofCoreEvents::notifyDraw() {
    ofEventArgs args;
    draw.notify(args);
}
void ofCoreEvents::notifyExit() {
    ofEventArgs args;
    exit.notify(args);
}

void ofCoreEvents::notifyKeyPressed(int key, int keycode, int scancode, uint32_t codepoint, bool isRepeat) {
    // Inserted before listeners run, so they already see the key as held. A repeat of a held key
    // changes nothing, since the set keeps one entry per key.
    pressedKeys.insert(key);
    ofKeyEventArgs args;
    args.type = ofKeyEventArgs::Pressed;
    args.key = key;
    args.keycode = keycode;
    args.scancode = scancode;
    args.codepoint = codepoint;
    args.isRepeat = isRepeat;
    keyPressed.notify(args);
}

void ofCoreEvents::notifyKeyReleased(int key, int keycode, int scancode, uint32_t codepoint) {
    // Erased before listeners run, so ofGetKeyPressed(key) is false inside a keyReleased handler.
    pressedKeys.erase(key);
    ofKeyEventArgs args;
    args.type = ofKeyEventArgs::Released;
    args.key = key;
    args.keycode = keycode;
    args.scancode = scancode;
    args.codepoint = codepoint;
    keyReleased.notify(args);
}

void ofCoreEvents::notifyMousePressed(int x, int y, int button) {
    // Counted before notify and whether or not a listener takes the press.
    ++mousePressCount;
    ofMouseEventArgs args(ofMouseEventArgs::Pressed, float(x), float(y), button);
    mousePressed.notify(args);
}

void ofCoreEvents::notifyMouseReleased(int x, int y, int button) {
    ofMouseEventArgs args(ofMouseEventArgs::Released, float(x), float(y), button);
    mouseReleased.notify(args);
}

void ofCoreEvents::notifyMouseDragged(int x, int y, int button) {
    ofMouseEventArgs args(ofMouseEventArgs::Dragged, float(x), float(y), button);
    mouseDragged.notify(args);
}

void ofCoreEvents::notifyMouseMoved(int x, int y) {
    ofMouseEventArgs args(ofMouseEventArgs::Moved, float(x), float(y), 0);
    mouseMoved.notify(args);
}

void ofCoreEvents::notifyMouseScrolled(int x, int y, float scrollX, float scrollY) {
    ofMouseEventArgs args(ofMouseEventArgs::Scrolled, float(x), float(y), 0);
    args.scrollX = scrollX;
    args.scrollY = scrollY;
    mouseScrolled.notify(args);
}

void ofCoreEvents::notifyMouseEntered(int x, int y) {
    ofMouseEventArgs args(ofMouseEventArgs::Entered, float(x), float(y), 0);
    mouseEntered.notify(args);
}

void ofCoreEvents::notifyMouseExited(int x, int y) {
    ofMouseEventArgs args(ofMouseEventArgs::Exited, float(x), float(y), 0);
    mouseExited.notify(args);
}

void ofCoreEvents::notifyWindowResized(int width, int height) {
    ofResizeEventArgs args;
    args.width = width;
    args.height = height;
    windowResized.notify(args);
}

// The record is passed by value, so a listener that edits it edits only this call's copy.
void ofCoreEvents::notifyDragEvent(ofDragInfo info) { fileDragEvent.notify(info); }

bool ofCoreEvents::getKeyPressed(int key) const {
    // Any negative key, such as the default -1, asks whether any key is held at all.
    return key < 0 ? !pressedKeys.empty() : pressedKeys.count(key) > 0;
}

bool ofGetKeyPressed(int key) { return ofEvents().getKeyPressed(key); }
