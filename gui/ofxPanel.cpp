/*
 * The top-level group: it owns the settings file name and the XML serializer, and draws load and
 * save icons into its title bar in place of the group's fold button. A press on an icon loads or
 * saves and then notifies listeners. A press elsewhere on the header starts a drag that moves the
 * panel with its children. A background rectangle is drawn under the controls.
 */
#include "ofxPanel.h"

#include "ofRenderer.h"

namespace {
// Icons are half the header tall, centred in it, with this gap between them and to
// the header's right end.
int iconSize() { return ofxBaseGui::defaultHeight / 2; }
// With an 18-pixel header the icon is 9 pixels and the margin 4, by integer division.
int iconMargin() { return (ofxBaseGui::defaultHeight - iconSize()) / 2; }
}  // namespace

// Pointing at the member means every panel can save and load; copying is deleted in the base, so
// the pointer stays with its object.
ofxPanel::ofxPanel() { serializer = &xml; }

ofxPanel::~ofxPanel() = default;

ofxPanel* ofxPanel::setup(const std::string& collectionName, const std::string& filename_, float x, float y) {
    filename = filename_;
    ofxGuiGroup::setup(collectionName, x, y);
    return this;
}

ofRectangle ofxPanel::getSaveIconShape() const {
    const float size = float(iconSize()), margin = float(iconMargin());
    return ofRectangle(b.getRight() - margin - size, b.y + margin, size, size);
}

ofRectangle ofxPanel::getLoadIconShape() const {
    const ofRectangle save = getSaveIconShape();
    const float size = float(iconSize()), margin = float(iconMargin());
    return ofRectangle(save.x - margin - size, save.y, size, size);
}

bool ofxPanel::setValue(float x, float y, bool checkBounds) {
    // Without checkBounds the point may lie outside the panel and is tested against the icons
    // alone.
    if (checkBounds && !b.inside(x, y)) return false;
    if (getLoadIconShape().inside(x, y)) {
        loadFromFile(filename);
        // Listeners are told only after the file has been read into the parameters.
        loadPressedE.notify(this);
        return true;
    }
    if (getSaveIconShape().inside(x, y)) {
        saveToFile(filename);
        savePressedE.notify(this);
        return true;
    }
    return false;
}

bool ofxPanel::mousePressed(ofMouseEventArgs& args) {
    if (!answersMouse()) return false;
    if (setValue(args.x, args.y, true)) return true;
    if (getHeaderShape().inside(args.x, args.y)) {
        // The drag is the panel's, but the press itself goes on to the listeners after it.
        dragging = true;
        // Keeping the grab offset holds the pointer at the same spot on the panel: pressed at
        // 50,15 with the panel at 10,10, a drag to 100,60 places it at 60,55.
        grabX = args.x - b.x;
        grabY = args.y - b.y;
        return false;
    }
    return ofxGuiGroup::mousePressed(args);
}

bool ofxPanel::mouseDragged(ofMouseEventArgs& args) {
    if (!answersMouse()) return false;
    if (dragging) {
        setPosition(args.x - grabX, args.y - grabY);
        return true;
    }
    return ofxGuiGroup::mouseDragged(args);
}

bool ofxPanel::mouseReleased(ofMouseEventArgs& args) {
    if (!answersMouse()) return false;
    // The group's release runs first, so a held child still ends its press even when the panel was
    // dragging.
    bool taken = ofxGuiGroup::mouseReleased(args);
    if (dragging) {
        dragging = false;
        taken = true;
    }
    return taken;
}

void ofxPanel::generateDraw() {
    ofxGuiGroup::generateDraw();
    addIconGlyphs();
}

void ofxPanel::addIconGlyphs() {
    iconBoxes.clear();
    iconTriangles.clear();
    const float s = float(iconSize());

    // Load: a folder with an arrow going into it.
    const ofRectangle load = getLoadIconShape();
    const float lx = load.x, ly = load.y;
    iconBoxes.push_back({ofRectangle(lx, ly + 1, s * 0.45f, 2), iconColor});
    iconBoxes.push_back({ofRectangle(lx, ly + 3, s, s - 3), iconColor});
    iconTriangles.push_back({ofVec3f(lx + 2, ly + 4), ofVec3f(lx + s - 2, ly + 4), ofVec3f(lx + s / 2, ly + s - 1),
                             iconDetailColor});

    // Save: a floppy disk, its top right corner cut, the shutter window above the label.
    const ofRectangle save = getSaveIconShape();
    const float sx = save.x, sy = save.y;
    iconBoxes.push_back({save, iconColor});
    iconBoxes.push_back({ofRectangle(sx + 2, sy + 1, s - 5, 2), iconDetailColor});
    iconBoxes.push_back({ofRectangle(sx + 2, sy + s - 4, s - 4, 3), iconDetailColor});
    // Drawn in the header colour, this triangle cuts the disk's top right corner.
    iconTriangles.push_back({ofVec3f(sx + s - 2, sy), ofVec3f(sx + s, sy), ofVec3f(sx + s, sy + 2), headerBackgroundColor});
}

void ofxPanel::renderHeader() {
    ofBaseRenderer& renderer = ofGetCurrentRenderer();
    renderer.drawRectangle(header, headerBackgroundColor);
    if (!titleText.empty()) renderer.drawString(titleText, b.x + textPadding, titleBaseline, textColor);
    // Triangles follow the boxes so the arrow and the cut corner draw over them.
    for (const Box& box : iconBoxes) renderer.drawRectangle(box.rect, box.color);
    for (const Triangle& t : iconTriangles) renderer.drawTriangle(t.a, t.b, t.c, t.color);
}

void ofxPanel::render() {
    // The background shows through the gaps between the controls.
    ofGetCurrentRenderer().drawRectangle(b, panelBackgroundColor);
    ofxGuiGroup::render();
}
