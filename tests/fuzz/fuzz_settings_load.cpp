// The whole load path of the panel's settings file on arbitrary bytes: the file is read
// from a temporary data folder into the panel's own parameter group, then written back
// into a document and its text. The distance must stay within its slider's range
// whatever the file says, and what was loaded must survive a save and a reload.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ofFileUtils.h"
#include "ofParameter.h"
#include "ofXml.h"

namespace {

using Color = ofColor_<unsigned char>;

// The panel's parameters as the program builds them: a nameless group holding the
// colour, then the distance.
struct Settings {
    Settings() {
        group.setName("");
        group.add(color);
        group.add(distance);
    }
    ofParameter<Color> color{"change that color", Color(0, 0, 0, 255), Color(0, 0, 0, 255),
                             Color(255, 255, 255, 255)};
    ofParameter<int> distance{"Max distance", 15, 10, 20};
    ofParameterGroup group;
};

void checkDistance(const Settings& settings) {
    FUZZ_CHECK(settings.distance.get() >= 10 && settings.distance.get() <= 20);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::useTempDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::tempFolder() / "settings.xml", data, size);

    // The panel's load icon: load, then set the group from the document.
    Settings settings;
    ofXml xml;
    xml.load("settings.xml");
    xml.deserialize(settings.group);
    checkDistance(settings);

    // Its save icon on the same document, stopping short of the file.
    xml.serialize(settings.group);
    const std::string written = xml.toString();

    // A second load and save on the same document (the panel keeps one for the run).
    xml.deserialize(settings.group);
    checkDistance(settings);
    xml.serialize(settings.group);
    (void)xml.toString();

    // What was loaded, saved into a fresh document and read back, gives the same values.
    ofXml fresh;
    fresh.serialize(settings.group);
    const std::string saved = fresh.toString();
    FUZZ_CHECK(!saved.empty());
    fuzz::writeFile(fuzz::tempFolder() / "settings.xml", reinterpret_cast<const uint8_t*>(saved.data()),
                    saved.size());
    Settings reloaded;
    ofXml again;
    FUZZ_CHECK(again.load("settings.xml"));
    again.deserialize(reloaded.group);
    FUZZ_CHECK(reloaded.color.get() == settings.color.get());
    FUZZ_CHECK(reloaded.distance.get() == settings.distance.get());
    (void)written;
    return 0;
}
