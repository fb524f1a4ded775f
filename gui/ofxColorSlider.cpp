#include "ofxColorSlider.h"

template <class Type>
ofxColorSlider_<Type>* ofxColorSlider_<Type>::setup(ofParameter<ofColor_<Type>> value_, float width, float height) {
    // A second setup starts from no channels.
    listeners.clear();
    collection.clear();
    parameters.clear();

    value = value_;
    ofxGuiGroup::setup(value.getName());
    b.width = width;

    static const char* const names[4] = {"r", "g", "b", "a"};
    const ofColor_<Type> current = value.get(), low = value.getMin(), high = value.getMax();
    for (size_t i = 0; i < 4; ++i) {
        channels[i] = ofParameter<Type>(names[i], current[i], low[i], high[i]);
        auto slider = std::make_unique<ofxSlider<Type>>();
        slider->setup(channels[i], width, height);
        sliders[i] = slider.get();
        // After the slider's own listener, so the slider is marked stale first.
        listeners.push_back(channels[i].newListener(this, &ofxColorSlider_::changeSlider, OF_EVENT_ORDER_AFTER_APP));
        add(std::move(slider));
    }
    listeners.push_back(value.newListener(this, &ofxColorSlider_::changeValue, OF_EVENT_ORDER_AFTER_APP));
    return this;
}

template <class Type>
void ofxColorSlider_<Type>::changeSlider(Type& channelValue) {
    // The argument is the channel's stored value, so its address names the channel.
    for (size_t i = 0; i < 4; ++i) {
        if (&channels[i].get() != &channelValue) continue;
        ofColor_<Type> color = value.get();
        color[i] = channelValue;
        value.set(color);
        return;
    }
}

template <class Type>
void ofxColorSlider_<Type>::changeValue(ofColor_<Type>& newColor) {
    // Each channel set feeds back a set of the colour, which only stores while the
    // colour's own change event is being notified.
    const ofColor_<Type> target = newColor;
    for (size_t i = 0; i < 4; ++i) channels[i].set(target[i]);
}

template class ofxColorSlider_<unsigned char>;
