#pragma once
// A colour parameter as a group of four channel sliders "r", "g", "b" and "a". Moving a
// channel sets the whole colour; a colour set from elsewhere moves the channels.

#include <array>
#include <vector>

#include "ofxGuiGroup.h"

template <class Type>
class ofxColorSlider_ : public ofxGuiGroup {
public:
    ofxColorSlider_() = default;

    ofxColorSlider_* setup(ofParameter<ofColor_<Type>> value, float width = float(defaultWidth),
                           float height = float(defaultHeight));

    ofAbstractParameter& getParameter() override { return value; }
    ofColor_<Type> getColor() const { return value.get(); }
    ofxSlider<Type>& getChannelSlider(size_t channel) const { return *sliders[channel]; }

    // Listener of each channel's change event: sets the colour with that channel replaced.
    void changeSlider(Type& channelValue);
    // Listener of the colour's change event: moves the four channels.
    void changeValue(ofColor_<Type>& newColor);

private:
    ofParameter<ofColor_<Type>> value;
    std::array<ofParameter<Type>, 4> channels;
    std::array<ofxSlider<Type>*, 4> sliders{};
    // changeSlider on each channel's change event, then changeValue on the colour's.
    std::vector<ofEventListener> listeners;
};
