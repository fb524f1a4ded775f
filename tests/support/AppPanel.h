#pragma once
// The application's panel as its setup builds it, for the tests and fuzz targets that
// drive the panel without the rest of the program: at (10, 10), keeping its settings
// in settings.xml, a colour from (0, 0, 0, 255) to white starting black, then the
// distance 10 to 20 starting at 15. Header only: the fuzz targets use it without the
// test support library.

#include "ofxGui.h"

namespace appPanel {

using Color = ofColor_<unsigned char>;

inline void setUp(ofxPanel& gui, ofParameter<Color>& color, ofParameter<int>& distance) {
    gui.setup("", "settings.xml", 10, 10);
    color.setName("change that color");
    color.set(Color(0, 0, 0, 255));
    color.setMin(Color(0, 0, 0, 255));
    color.setMax(Color(255, 255, 255, 255));
    gui.add(color);
    distance.setName("Max distance");
    distance.set(15);
    distance.setMin(10);
    distance.setMax(20);
    gui.add(distance);
}

// A press in the middle of the load or the save icon, taken by the panel as a click's
// press is: the icon loads or saves the settings file, then tells its event.
inline bool pressLoadIcon(ofxPanel& gui) {
    const ofRectangle icon = gui.getLoadIconShape();
    return gui.setValue(icon.x + icon.width / 2, icon.y + icon.height / 2, true);
}
inline bool pressSaveIcon(ofxPanel& gui) {
    const ofRectangle icon = gui.getSaveIconShape();
    return gui.setValue(icon.x + icon.width / 2, icon.y + icon.height / 2, true);
}

}  // namespace appPanel
