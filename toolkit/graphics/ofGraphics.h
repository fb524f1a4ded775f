#pragma once
// Drawing calls of the current renderer, in the toolkit's names.

#include "ofColor.h"
#include "ofGraphicsTypes.h"

// Fills the window with a gradient from `start` to `end`; mode 1 is the circular
// gradient (white centre to the rim colour at the corners). Depth writes are off while
// it draws and restored afterwards.
void ofBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode = OF_GRADIENT_CIRCULAR);
void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
