#pragma once

#include "ofxGui.h"

// Sets up the application's panel and its two parameters, in this order: the panel at
// (10, 10) with no name, keeping its settings in settings.xml; the colour "change that
// color", black (0, 0, 0, 255) within (0, 0, 0, 255) to white, added as the panel's
// colour group; then "Max distance", 15 within 10 to 20, added as its int slider.
// ofApp::setup calls it; the tests and fuzz targets that drive the panel alone call it
// too, so that they drive the panel the program makes.
void setupPanel(ofxPanel& gui, ofParameter<ofColor_<unsigned char> >& color, ofParameter<int>& maxDistance);
