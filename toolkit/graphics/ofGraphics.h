#pragma once
// Drawing calls of the current renderer, in the toolkit's names.

#include "ofColor.h"
#include "ofGraphicsTypes.h"

// Fills the window with the circular gradient from `start` at the centre to `end` at
// the corners, the only mode there is. Depth writes are off while it draws and restored
// afterwards.
void ofBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode = OF_GRADIENT_CIRCULAR);
void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
