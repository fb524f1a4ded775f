#pragma once
// A horizontal slider for a number parameter: the pointer's position across the box
// picks the value between the parameter's minimum and maximum.

#include <string>

#include "ofxBaseGui.h"

template <class Type>
class ofxSlider : public ofxBaseGui {
public:
    ofxSlider() = default;

    // Shares the parameter's value (a copy of the handle) and follows its changes.
    ofxSlider* setup(ofParameter<Type> value, float width = float(defaultWidth), float height = float(defaultHeight));

    ofAbstractParameter& getParameter() override { return value; }
    ofParameter<Type>& getValueParameter() { return value; }
    Type getValue() const { return value.get(); }

    // Sets the value from the pointer at (x, y); with `checkBounds`, only when the point
    // lies in the slider. Returns whether it set.
    bool setValue(float x, float y, bool checkBounds);

    bool isHeld() const override { return held; }

    bool mousePressed(ofMouseEventArgs& args) override;
    bool mouseDragged(ofMouseEventArgs& args) override;
    bool mouseReleased(ofMouseEventArgs& args) override;
    bool mouseScrolled(ofMouseEventArgs& args) override;

    // Listener of the parameter's change event: the value shown is stale.
    void valueChanged(Type& newValue);

    // Where the fill ends, for the value now held.
    float getFillWidth() const;

protected:
    void generateDraw() override;
    void render() override;

private:
    ofParameter<Type> value;
    // valueChanged on the change event of `value`.
    ofEventListener valueListener;
    bool held = false;
    ofRectangle fill;
    std::string nameText;
    std::string valueText;
    float nameX = 0, valueX = 0, baseline = 0;
};

using ofxIntSlider = ofxSlider<int>;
