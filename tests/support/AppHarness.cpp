#include "AppHarness.h"

#include <filesystem>

#include "RecordingRenderer.h"
#include "ofMainLoop.h"

AppHarness::AppHarness(bool withStartupPicture, std::function<void(const TempDir&)> prepare) {
    if (withStartupPicture)
        std::filesystem::copy_file(std::string(MESHLING_SOURCE_DIR) + "/data/colour-grid.jpg",
                                   dataFolder.path() / "colour-grid.jpg");
    if (prepare) prepare(dataFolder);
    of::priv::setWindowFactory(of::priv::makeNoWindow);
    of::priv::setCurrentRenderer(std::make_shared<ofRecordingRenderer>());
    of::priv::resetMainLoop();
    of::priv::resetFrameNum();
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    application.reset(new ofApp());  // value-initialised, as the program makes it
    of::priv::mainLoop()->run(application);
}

AppHarness::~AppHarness() {
    of::priv::mainLoop()->exit();
    application.reset();
    of::priv::resetMainLoop();
    of::priv::setCurrentCoreEvents(nullptr);
    of::priv::flushLog();
}

ofCoreEvents& AppHarness::events() { return ofEvents(); }

void AppHarness::frame(int count) {
    for (int i = 0; i < count; ++i) of::priv::mainLoop()->loopOnce();
}

void AppHarness::click(int x, int y, int button) {
    events().notifyMousePressed(x, y, button);
    events().notifyMouseReleased(x, y, button);
}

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

ofImage makePicture(int width, int height, ofColor background) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = background.r;
        pixels[i + 1] = background.g;
        pixels[i + 2] = background.b;
    }
    ofImage image;
    image.setFromPixels(pixels.data(), width, height, 3);
    return image;
}

void setPixel(ofImage& image, int x, int y, ofColor color) {
    ofPixels& pixels = image.getPixels();
    unsigned char* p = pixels.getData() + (size_t(y) * size_t(pixels.getWidth()) + size_t(x)) * size_t(pixels.getNumChannels());
    p[0] = color.r;
    if (pixels.getNumChannels() >= 3) {
        p[1] = color.g;
        p[2] = color.b;
    }
    if (pixels.getNumChannels() == 4) p[3] = color.a;
}

void usePicture(ofApp& app, const ofImage& picture) {
    app.image = picture;
    app.imageWidth = int(picture.getWidth());
    app.imageHeight = int(picture.getHeight());
}
