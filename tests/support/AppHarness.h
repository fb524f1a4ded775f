#pragma once
// Runs the real application on a window-less frame loop: setup through the runner,
// frames on demand, input posted through the window's core events as a window would.

#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "ofApp.h"

class AppHarness {
public:
    // The data folder is a fresh temporary folder holding the start-up picture (unless
    // `withStartupPicture` is false) before setup runs.
    // `prepare` may put files into the data folder before setup.
    explicit AppHarness(bool withStartupPicture = true, std::function<void(const TempDir&)> prepare = {});
    ~AppHarness();

    ofApp& app() { return *application; }
    ofCoreEvents& events();
    const TempDir& data() const { return dataFolder; }
    // One frame: update, draw, and the input posted since the last one.
    void frame(int count = 1);

    // Posts a click: press then release at the same spot, as two window events.
    void click(int x, int y, int button = 0);
    // Press at the first point, one drag event per point after it, release at the last.
    void drag(std::initializer_list<std::pair<int, int>> points, int button = 0);

private:
    TempDir dataFolder;
    std::shared_ptr<ofApp> application;
};

// A picture of `width` x `height` pixels, all `background`, as RGB.
ofImage makePicture(int width, int height, ofColor background = ofColor(255, 255, 255));
void setPixel(ofImage& image, int x, int y, ofColor color);
// Gives the application a picture without going through a file.
void usePicture(ofApp& app, const ofImage& picture);
