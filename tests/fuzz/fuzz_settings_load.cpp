// The whole load path of the panel's settings file on arbitrary bytes: the
// application's panel reads the file from a temporary data folder through its load
// icon, then writes it back through its save icon. The distance must stay within its
// slider's range whatever the file says, and what was loaded must survive a save and a
// reload.

#include <cstdint>
#include <string>

#include "AppPanel.h"
#include "FuzzSupport.h"
#include "ofFileUtils.h"
#include "ofXml.h"

namespace {

struct Panel {
    Panel() { setupPanel(gui, color, distance); }
    ofParameter<appPanel::Color> color;
    ofParameter<int> distance;
    ofxPanel gui;
};

void checkDistance(const Panel& panel) { FUZZ_CHECK(panel.distance.get() >= 10 && panel.distance.get() <= 20); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useTempDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzz::tempFolder() / "settings.xml";
    fuzz::writeFile(file, data, size);

    // The load icon, then the save icon on the document it loaded.
    Panel panel;
    FUZZ_CHECK(appPanel::pressLoadIcon(panel.gui));
    checkDistance(panel);
    FUZZ_CHECK(appPanel::pressSaveIcon(panel.gui));

    // Both again: the panel keeps one document for the run and reads what it wrote.
    FUZZ_CHECK(appPanel::pressLoadIcon(panel.gui));
    checkDistance(panel);
    FUZZ_CHECK(appPanel::pressSaveIcon(panel.gui));

    // What was loaded, saved into a fresh document and read back by a fresh panel,
    // gives the same values.
    ofXml fresh;
    fresh.serialize(panel.gui.getParameter());
    const std::string saved = fresh.toString();
    FUZZ_CHECK(!saved.empty());
    fuzz::writeFile(file, reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    ofXml again;
    FUZZ_CHECK(again.load("settings.xml"));
    Panel reloaded;
    FUZZ_CHECK(appPanel::pressLoadIcon(reloaded.gui));
    FUZZ_CHECK(reloaded.color.get() == panel.color.get());
    FUZZ_CHECK(reloaded.distance.get() == panel.distance.get());
    return 0;
}
