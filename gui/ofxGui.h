#pragma once
// Everything the application uses of the panel addon.

#include "ofxBaseGui.h"
#include "ofxColorSlider.h"
#include "ofxGuiGroup.h"
#include "ofxPanel.h"
#include "ofxSlider.h"
