/*
 * Builds the real application the way the program's run does. It copies the start-up picture and
 * any prepared files into the temporary data folder. When no window is wanted, it installs a
 * window-less factory and a recording renderer. It then resets the main loop and frame count, sets
 * up a 1024 x 768 window and hands the application to the loop. After that, frames run one
 * `loopOnce` at a time, and input goes through the core events.
 */
#include "AppHarness.h"

#include <filesystem>

#include "RecordingRenderer.h"
#include "ofMainLoop.h"

AppHarness::AppHarness(bool withStartupPicture, std::function<void(const TempDir&)> prepare, Window window) {
    if (withStartupPicture)
        std::filesystem::copy_file(std::string(MESHLING_SOURCE_DIR) + "/data/colour-grid.jpg",
                                   dataFolder.path() / "colour-grid.jpg");
    if (prepare) prepare(dataFolder);
    if (window == Window::None) {
        of::priv::setWindowFactory(of::priv::makeNoWindow);
        of::priv::setCurrentRenderer(std::make_shared<ofRecordingRenderer>());
    }
    // Reset before `ofSetupOpenGL`, so that a harness built after another one starts from a new
    // loop and frame count.
    of::priv::resetMainLoop();
    of::priv::resetFrameNum();
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    application = new ofApp();  // value-initialised, as the program makes it
    // The shared pointer takes ownership. `application` is kept only as a view for `app()`, and
    // `endRun` in the destructor ends the run that owns it.
    of::priv::startRun(std::shared_ptr<ofBaseApp>(application));
}

AppHarness::~AppHarness() { of::priv::endRun(); }

ofCoreEvents& AppHarness::events() { return ofEvents(); }

void AppHarness::frame(int count) {
    for (int i = 0; i < count; ++i) of::priv::mainLoop()->loopOnce();
}

void AppHarness::click(int x, int y, int button) {
    events().notifyMousePressed(x, y, button);
    events().notifyMouseReleased(x, y, button);
}

// The first point is the press. With {a, b, c}: press at a, drag at b, drag at c, release at c.
// With a single point there is no drag, and the release falls where the press did.
void AppHarness::drag(std::initializer_list<std::pair<int, int>> points, int button) {
    auto it = points.begin();
    events().notifyMousePressed(it->first, it->second, button);
    std::pair<int, int> last = *it;
    for (++it; it != points.end(); ++it) {
        events().notifyMouseDragged(it->first, it->second, button);
        last = *it;
    }
    events().notifyMouseReleased(last.first, last.second, button);
}

