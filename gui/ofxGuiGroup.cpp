/*
 * Owns its child controls, stacks them under an 18-pixel title bar and hands mouse events down to
 * them. Taking a child silences the child's window listeners, makes this group its parent and
 * merges its parameter into this group's. Any size change lays the children out again and climbs
 * the parent chain. Presses and scrolls stop at the first child that takes them, while drags and
 * releases go to held children.
 */
#include "ofxGuiGroup.h"

#include "ofRenderer.h"
#include "ofxColorSlider.h"

ofxGuiGroup::~ofxGuiGroup() = default;

ofxGuiGroup* ofxGuiGroup::setup(const std::string& name, float x, float y) {
    parameters.setName(name);
    b = ofRectangle(x, y, float(defaultWidth), float(defaultHeight));
    // Listens on the window until another group takes this one through add, which drops these
    // listeners.
    registerMouseEvents();
    updateChildrenPositions();
    return this;
}

void ofxGuiGroup::add(ofParameter<ofColor_<unsigned char>>& parameter) {
    auto group = std::make_unique<ofxColorSlider_<unsigned char>>();
    group->setup(parameter, b.width, float(defaultHeight));
    add(std::move(group));
}

void ofxGuiGroup::add(std::unique_ptr<ofxBaseGui> element) {
    // Unregistering first means events reach the child only through this group; layout runs last,
    // so the new child is already in the collection.
    element->unregisterMouseEvents();
    element->setParent(this);
    parameters.add(element->getParameter());
    collection.push_back(std::move(element));
    sizeChangedCB();
}

ofxBaseGui* ofxGuiGroup::getControl(size_t index) const {
    return index < collection.size() ? collection[index].get() : nullptr;
}

ofxBaseGui* ofxGuiGroup::getControl(const std::string& name) const {
    for (auto& element : collection)
        if (element->getName() == name) return element.get();
    return nullptr;
}

void ofxGuiGroup::minimize() {
    minimized = true;
    sizeChangedCB();
}

void ofxGuiGroup::maximize() {
    minimized = false;
    sizeChangedCB();
}

ofRectangle ofxGuiGroup::getMinimizeButtonShape() const {
    // With the 18-pixel header and 10-pixel button the margin is 4, so the button sits 4 pixels in
    // from the right and top edges.
    const float margin = (float(defaultHeight) - minimizeButtonSize) / 2;
    return ofRectangle(b.getRight() - margin - minimizeButtonSize, b.y + margin, minimizeButtonSize,
                       minimizeButtonSize);
}

bool ofxGuiGroup::isHeld() const {
    for (auto& element : collection)
        if (element->isHeld()) return true;
    return false;
}

void ofxGuiGroup::setPosition(float x, float y) {
    ofxBaseGui::setPosition(x, y);
    updateChildrenPositions();
}

void ofxGuiGroup::sizeChangedCB() {
    updateChildrenPositions();
    if (parent) parent->sizeChangedCB();
}

void ofxGuiGroup::updateChildrenPositions() {
    // Example: at y 10 with two 18-pixel children, they land at 29 and 48 and the height becomes
    // 56 plus bottomMargin; folded, it is 18 plus bottomMargin.
    float y = b.y + float(defaultHeight);
    if (!minimized) {
        for (auto& element : collection) {
            y += spacing;
            element->setPosition(b.x, y);
            y += element->getHeight();
        }
    }
    b.height = y - b.y + bottomMargin();
    setNeedsRedraw();
}

bool ofxGuiGroup::mousePressed(ofMouseEventArgs& args) {
    if (!answersMouse()) return false;
    // Checked before the minimized test so a folded group can still be unfolded.
    if (getMinimizeButtonShape().inside(args.x, args.y)) {
        if (minimized) maximize();
        else minimize();
        return true;
    }
    if (minimized) return false;
    for (auto& element : collection)
        if (element->mousePressed(args)) return true;
    return false;
}

bool ofxGuiGroup::mouseDragged(ofMouseEventArgs& args) {
    if (!answersMouse()) return false;
    // Only a held control follows the pointer, wherever it goes.
    bool taken = false;
    for (auto& element : collection)
        if (element->isHeld()) taken = element->mouseDragged(args) || taken;
    return taken;
}

bool ofxGuiGroup::mouseReleased(ofMouseEventArgs& args) {
    if (!answersMouse()) return false;
    // The release that ends a press on a control belongs to that control, whatever lies
    // under the pointer now.
    bool taken = false;
    for (auto& element : collection)
        if (element->isHeld()) taken = element->mouseReleased(args) || taken;
    if (taken) return true;
    if (!minimized)
        for (auto& element : collection)
            if (element->mouseReleased(args)) return true;
    // A release no child claimed is still taken when it falls on the group's box.
    return b.inside(args.x, args.y);
}

bool ofxGuiGroup::mouseScrolled(ofMouseEventArgs& args) {
    if (!answersMouse() || minimized) return false;
    for (auto& element : collection)
        if (element->mouseScrolled(args)) return true;
    return false;
}

void ofxGuiGroup::generateDraw() {
    header = getHeaderShape();
    titleText = getName();
    titleBaseline = textBaseline(b.y);
    minimizeButton = getMinimizeButtonShape();
    // For the 10-pixel button the bars are 6 by 2 and 2 by 6, both offset 4 to the middle,
    // crossing into a plus.
    const float barLength = minimizeButtonSize - 4, barThickness = 2;
    const float middle = (minimizeButtonSize - barThickness) / 2;
    minimizeBarHorizontal = ofRectangle(minimizeButton.x + 2, minimizeButton.y + middle, barLength, barThickness);
    minimizeBarVertical = ofRectangle(minimizeButton.x + middle, minimizeButton.y + 2, barThickness, barLength);
}

void ofxGuiGroup::renderHeader() {
    ofBaseRenderer& renderer = ofGetCurrentRenderer();
    renderer.drawRectangle(header, headerBackgroundColor);
    if (!titleText.empty()) renderer.drawString(titleText, b.x + textPadding, titleBaseline, textColor);
    // "-" folds the group, "+" unfolds it.
    renderer.drawRectangle(minimizeButton, controlBackgroundColor);
    renderer.drawRectangle(minimizeBarHorizontal, textColor);
    if (minimized) renderer.drawRectangle(minimizeBarVertical, textColor);
}

void ofxGuiGroup::render() {
    renderHeader();
    if (minimized) return;
    // Each child's draw regenerates its own stale geometry before rendering.
    for (auto& element : collection) element->draw();
}
