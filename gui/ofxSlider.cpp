/*
 * Turns pointer presses, drags, releases and wheel steps into values of the shared parameter, and
 * redraws whenever that parameter changes from anywhere. A press inside the box sets the value and
 * marks the slider held; drags and the release then set it without a bounds check, and the release
 * clears held. Each change runs valueChanged, which only flags a redraw; generateDraw then
 * rebuilds the fill and the texts, and render draws them. setup must run first, since it binds the
 * parameter, the listener and the mouse events.
 */
#include "ofxSlider.h"

#include <cmath>
#include <cstdio>

#include "ofMath.h"
#include "ofRenderer.h"

template <class Type>
ofxSlider<Type>* ofxSlider<Type>::setup(ofParameter<Type> value_, float width, float height) {
    // Ends the subscription of an earlier setup before the parameter handle is replaced.
    valueListener.unsubscribe();
    value = value_;
    b.width = width;
    b.height = height;
    valueListener = value.newListener(this, &ofxSlider::valueChanged, OF_EVENT_ORDER_AFTER_APP);
    registerMouseEvents();
    setNeedsRedraw();
    return this;
}

template <class Type>
bool ofxSlider<Type>::setValue(float x, float y, bool checkBounds) {
    if (checkBounds && !b.inside(x, y)) return false;
    // A clamped linear map of x across the box onto the range; the cast then truncates: with a box
    // 0 to 100 and a range 10 to 20, x = 47 maps to 14.7 and stores 14.
    const float mapped = ofMap(x, b.x, b.x + b.width, float(value.getMin()), float(value.getMax()), true);
    value.set(Type(mapped));
    return true;
}

template <class Type>
bool ofxSlider<Type>::mousePressed(ofMouseEventArgs& args) {
    if (!answersMouse()) return false;
    if (!setValue(args.x, args.y, true)) return false;
    held = true;
    return true;
}

template <class Type>
bool ofxSlider<Type>::mouseDragged(ofMouseEventArgs& args) {
    if (!answersMouse() || !held) return false;
    setValue(args.x, args.y, false);
    return true;
}

template <class Type>
bool ofxSlider<Type>::mouseReleased(ofMouseEventArgs& args) {
    if (!answersMouse() || !held) return false;
    // Wherever the pointer is now: the position clamps to the range.
    setValue(args.x, args.y, false);
    held = false;
    return true;
}

template <class Type>
bool ofxSlider<Type>::mouseScrolled(ofMouseEventArgs& args) {
    if (!answersMouse() || !b.inside(args.x, args.y)) return false;
    if (args.scrollY == 0) return true;
    // Whole steps of 1; a wheel that reports fractions still moves one step.
    long long steps = std::llround(args.scrollY);
    if (steps == 0) steps = args.scrollY > 0 ? 1 : -1;
    // Clamped in long long, so a step past a small type's end, such as 255 + 1 for unsigned char,
    // stays 255 instead of wrapping.
    const long long next = ofClamp<long long>(static_cast<long long>(value.get()) + steps,
                                              static_cast<long long>(value.getMin()),
                                              static_cast<long long>(value.getMax()));
    value.set(static_cast<Type>(next));
    return true;
}

template <class Type>
void ofxSlider<Type>::valueChanged(Type&) {
    setNeedsRedraw();
}

template <class Type>
float ofxSlider<Type>::getFillWidth() const {
    const float low = float(value.getMin()), high = float(value.getMax());
    // A range of one value is always at its end.
    if (high == low) return b.width;
    return ofClamp((float(value.get()) - low) / (high - low), 0.0f, 1.0f) * b.width;
}

template <class Type>
void ofxSlider<Type>::generateDraw() {
    nameText = value.getName();
    char digits[24];
    // Printed as an integer whatever Type is, so an unsigned char shows its number, not a
    // character.
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value.get()));
    valueText.assign(digits);
    fill = ofRectangle(b.x, b.y, getFillWidth(), b.height);
    baseline = textBaseline(b.y);
    nameX = b.x + textPadding;
    // Right-aligned: the value text ends textPadding from the box's right edge.
    valueX = b.getRight() - textPadding - ofGetCurrentRenderer().getStringWidth(valueText);
}

template <class Type>
void ofxSlider<Type>::render() {
    ofBaseRenderer& renderer = ofGetCurrentRenderer();
    renderer.drawRectangle(b, controlBackgroundColor);
    if (fill.width > 0) renderer.drawRectangle(fill, fillColor);
    renderer.drawString(nameText, nameX, baseline, textColor);
    renderer.drawString(valueText, valueX, baseline, valueTextColor);
}

template class ofxSlider<int>;
template class ofxSlider<unsigned char>;
