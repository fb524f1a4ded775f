#pragma once
// Presses on the application's panel, for the tests and fuzz targets that drive the
// panel without the rest of the program; they set it up with the application's own
// setupPanel (src/ofAppPanel.h), which this brings in. Header only: the fuzz targets
// use it without the test support library.

#include "ofAppPanel.h"
#include "ofxGui.h"

namespace appPanel {

using Color = ofColor_<unsigned char>;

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
