#pragma once
// The common part of every panel control: its box, its mouse handlers, its redraw
// bookkeeping and the settings file. A control computes shapes and values as plain data
// and draws only through the current renderer.

#include <cstdint>
#include <string>
#include <vector>

#include "ofColor.h"
#include "ofEvents.h"
#include "ofParameter.h"
#include "ofRectangle.h"

class ofXml;

class ofxBaseGui {
public:
    ofxBaseGui() = default;
    virtual ~ofxBaseGui() = default;
    // Controls hand `this` to events as listener identity, so they never move or copy.
    ofxBaseGui(const ofxBaseGui&) = delete;
    ofxBaseGui& operator=(const ofxBaseGui&) = delete;

    static constexpr int defaultWidth = 200;
    static constexpr int defaultHeight = 18;

    // Records the frame (the panel answers the mouse only while drawn), rebuilds the
    // geometry if it went stale, then issues the draw calls.
    void draw();
    // Drawn in this frame or the one before.
    bool isGuiDrawing() const;

    virtual std::string getName() const { return getParameter().getName(); }
    virtual ofAbstractParameter& getParameter() = 0;
    const ofAbstractParameter& getParameter() const { return const_cast<ofxBaseGui*>(this)->getParameter(); }

    const ofRectangle& getShape() const { return b; }
    float getWidth() const { return b.width; }
    float getHeight() const { return b.height; }
    virtual void setPosition(float x, float y);
    virtual void setSize(float width, float height);

    // True while a press that began on this control (or on one inside it) lasts.
    virtual bool isHeld() const { return false; }

    // Listeners on the window's seven mouse events at priority 0. A control placed in a
    // group drops its own, and the group hands events on instead.
    void registerMouseEvents();
    void unregisterMouseEvents();
    bool isRegisteredForMouseEvents() const { return !mouseListeners.empty(); }

    // True when the control takes the event (the notification stops there).
    virtual bool mouseMoved(ofMouseEventArgs&) { return false; }
    virtual bool mousePressed(ofMouseEventArgs&) { return false; }
    virtual bool mouseDragged(ofMouseEventArgs&) { return false; }
    virtual bool mouseReleased(ofMouseEventArgs&) { return false; }
    virtual bool mouseScrolled(ofMouseEventArgs&) { return false; }
    virtual void mouseEntered(ofMouseEventArgs&) {}
    virtual void mouseExited(ofMouseEventArgs&) {}

    void saveToFile(const std::string& filename);
    void loadFromFile(const std::string& filename);

    void setParent(ofxBaseGui* parent_) { parent = parent_; }
    ofxBaseGui* getParent() const { return parent; }
    // A child's size changed: the parent lays its children out again.
    virtual void sizeChangedCB() {}

    // The look.
    static inline const ofColor panelBackgroundColor{0.0f, 0.0f, 0.0f, 255.0f};
    static inline const ofColor headerBackgroundColor{80.0f, 80.0f, 80.0f, 255.0f};
    static inline const ofColor controlBackgroundColor{36.0f, 36.0f, 36.0f, 255.0f};
    static inline const ofColor fillColor{110.0f, 110.0f, 110.0f, 255.0f};
    static inline const ofColor textColor{255.0f, 255.0f, 255.0f, 255.0f};
    static inline const ofColor valueTextColor{230.0f, 230.0f, 230.0f, 255.0f};
    static inline const ofColor iconColor{220.0f, 220.0f, 220.0f, 255.0f};
    static inline const ofColor iconDetailColor{80.0f, 80.0f, 80.0f, 255.0f};
    static constexpr float textPadding = 4;

protected:
    // A control answers the mouse when its parent hands an event on (the parent has
    // checked), or, listening on the window itself, while it is drawn.
    bool answersMouse() const { return !isRegisteredForMouseEvents() || isGuiDrawing(); }
    void setNeedsRedraw() { needsRedraw = true; }
    // Text baseline for a row of this control's box starting at `top`.
    float textBaseline(float top) const { return top + float(defaultHeight) / 2 + 4; }

    // Rebuilds the cached shapes and texts; called from draw() when stale.
    virtual void generateDraw() = 0;
    virtual void render() = 0;

    ofRectangle b;
    ofxBaseGui* parent = nullptr;
    // Set by the panel that owns the settings file.
    ofXml* serializer = nullptr;

private:
    bool needsRedraw = true;
    bool everDrawn = false;
    uint64_t drawnFrame = 0;
    // On the events that were current at registration; they go with the control.
    std::vector<ofEventListener> mouseListeners;
};
