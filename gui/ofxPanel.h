#pragma once
// The top-level group: a header that drags the panel around and carries the load and
// save icons of the settings file, over a dark background behind all its controls.

#include <string>
#include <vector>

#include "ofVec3f.h"
#include "ofXml.h"
#include "ofxGuiGroup.h"

class ofxPanel : public ofxGuiGroup {
public:
    ofxPanel();
    ~ofxPanel() override;

    ofxPanel* setup(const std::string& collectionName = "", const std::string& filename = "settings.xml",
                    float x = 10, float y = 10);

    // A press at (x, y): on the load icon loads the settings file, on the save icon saves
    // it, then tells the matching event. Returns whether an icon took the press.
    bool setValue(float x, float y, bool checkBounds);

    ofRectangle getLoadIconShape() const;
    ofRectangle getSaveIconShape() const;
    bool isDraggingPanel() const { return dragging; }

    bool mousePressed(ofMouseEventArgs& args) override;
    bool mouseDragged(ofMouseEventArgs& args) override;
    bool mouseReleased(ofMouseEventArgs& args) override;

    ofEvent<void> loadPressedE;
    ofEvent<void> savePressedE;

protected:
    float bottomMargin() const override { return spacing; }
    void generateDraw() override;
    void render() override;
    void renderHeader() override;

private:
    struct Box {
        ofRectangle rect;
        ofColor color;
    };
    struct Triangle {
        ofVec3f a, b, c;
        ofColor color;
    };
    void addIconGlyphs();

    ofXml xml;  // one document for the whole run: a save writes into the last one loaded
    std::string filename;
    bool dragging = false;
    float grabX = 0, grabY = 0;  // the pointer's offset from the corner while dragging
    std::vector<Box> iconBoxes;
    std::vector<Triangle> iconTriangles;
};
