#include "ofAppPanel.h"

void setupPanel(ofxPanel& gui, ofParameter<ofColor_<unsigned char> >& color, ofParameter<int>& maxDistance) {
    gui.setup("", "settings.xml", 10, 10);
    color.setName("change that color");
    color.set(ofColor_<unsigned char>(0, 0, 0, 255));
    color.setMin(ofColor_<unsigned char>(0, 0, 0, 255));
    color.setMax(ofColor_<unsigned char>(255, 255, 255, 255));
    gui.add(color);
    maxDistance.setName("Max distance");
    maxDistance.set(15);
    // The range also holds a distance loaded from the settings file: far beyond it the
    // next full build would join nearly every pair of points.
    maxDistance.setMin(10);
    maxDistance.setMax(20);
    gui.add(maxDistance);
}
