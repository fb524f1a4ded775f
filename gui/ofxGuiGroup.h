#pragma once
// A titled column of controls. Its title bar carries a button that folds the group to
// the bar alone; its controls stand one pixel apart under the bar.

#include <memory>
#include <string>
#include <vector>

#include "ofxBaseGui.h"
#include "ofxSlider.h"

class ofxGuiGroup : public ofxBaseGui {
public:
    ofxGuiGroup() = default;
    ~ofxGuiGroup() override;

    ofxGuiGroup* setup(const std::string& name = "", float x = 10, float y = 10);

    // Places a slider for the parameter under the last control.
    template <class Type>
    void add(ofParameter<Type>& parameter) {
        auto slider = std::make_unique<ofxSlider<Type>>();
        slider->setup(parameter, b.width, float(defaultHeight));
        add(std::move(slider));
    }
    // Places a colour group (four channel sliders) for the parameter.
    void add(ofParameter<ofColor_<unsigned char>>& parameter);
    // Takes over a control: it stops listening to the window itself, and its parameter
    // joins this group's parameters.
    void add(std::unique_ptr<ofxBaseGui> element);

    ofAbstractParameter& getParameter() override { return parameters; }

    size_t getNumControls() const { return collection.size(); }
    ofxBaseGui* getControl(size_t index) const;
    ofxBaseGui* getControl(const std::string& name) const;

    void minimize();
    void maximize();
    bool isMinimized() const { return minimized; }

    ofRectangle getHeaderShape() const { return ofRectangle(b.x, b.y, b.width, float(defaultHeight)); }
    ofRectangle getMinimizeButtonShape() const;

    bool isHeld() const override;
    void setPosition(float x, float y) override;
    void sizeChangedCB() override;

    bool mousePressed(ofMouseEventArgs& args) override;
    bool mouseDragged(ofMouseEventArgs& args) override;
    bool mouseReleased(ofMouseEventArgs& args) override;
    bool mouseScrolled(ofMouseEventArgs& args) override;

    static constexpr float spacing = 1;
    static constexpr float minimizeButtonSize = 10;

protected:
    // Stacks the controls under the title bar and sets this group's height.
    void updateChildrenPositions();
    // Height kept under the last control (the panel's border).
    virtual float bottomMargin() const { return 0; }

    void generateDraw() override;
    void render() override;
    // The title bar: the group's own shapes and text, drawn before the controls.
    virtual void renderHeader();

    ofParameterGroup parameters;
    std::vector<std::unique_ptr<ofxBaseGui>> collection;
    bool minimized = false;

    ofRectangle header;
    std::string titleText;
    float titleBaseline = 0;

private:
    ofRectangle minimizeButton, minimizeBarHorizontal, minimizeBarVertical;
};
