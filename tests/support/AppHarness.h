#pragma once
// Runs the real application on the toolkit's frame loop, started and ended as the
// program's run is: window-less unless asked for the GLFW window, frames on demand,
// input posted through the window's core events as a window would.

#include <functional>
#include <memory>
#include <string>

#include "Pictures.h"
#include "TestSupport.h"
#include "ofApp.h"

class AppHarness {
public:
    enum class Window { None, Glfw };
    // The data folder is a fresh temporary folder holding the start-up picture (unless
    // `withStartupPicture` is false) before setup runs.
    // `prepare` may put files into the data folder before setup.
    explicit AppHarness(bool withStartupPicture = true, std::function<void(const TempDir&)> prepare = {},
                        Window window = Window::None);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // The loop owns the application, as in the program's run.
    ofApp& app() { return *application; }
    const ofApp& app() const { return *application; }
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
    ofApp* application = nullptr;
};
