// The panel's settings file, through its own load and save icons and ofXml over Poco's
// DOM: the bytes of each save, what each load sets and logs, and the text forms of the
// two values.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AppPanel.h"
#include "TestSupport.h"
#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofParameter.h"
#include "ofXml.h"

namespace {

using Color = ofColor_<unsigned char>;
using Lines = std::vector<std::string>;

// This gives the "r, g, b, a" text, for example "0, 0, 0, 255", which the save writes and the
// checks compare.
std::string text(const Color& c) { return of::priv::toText(c); }

// The application's panel, made by its own setupPanel. The listeners write a line per
// change event, with the other value as it stands at that moment, so the lines show the
// order of sets and events.
struct Settings {
    // The listeners are stored in the struct, so they stay subscribed for as long as the Settings
    // object lives.
    Settings() {
        setupPanel(gui, color, distance);
        listeners.push_back(color.newListener(this, &Settings::colorChanged));
        listeners.push_back(distance.newListener(this, &Settings::distanceChanged));
    }
    // Each line also shows the other value as it stands at that moment. This is how the loads
    // below show that colour is set before distance.
    void colorChanged(Color& c) { ofLogNotice("test") << "colour " << text(c) << " (distance " << distance.get() << ")"; }
    void distanceChanged(int& d) { ofLogNotice("test") << "distance " << d << " (colour " << text(color.get()) << ")"; }

    // A press on either of the panel's two icons.
    void save() { ASSERT_TRUE(appPanel::pressSaveIcon(gui)); }
    // An ASSERT in a void helper ends only this helper on failure, and the calling test then goes
    // on.
    void load() { ASSERT_TRUE(appPanel::pressLoadIcon(gui)); }
    // Sets both values without running the listeners.
    void quietly(const Color& c, int d) {
        // No change event is sent, so the expected logs hold only what the save or load itself
        // writes.
        color.setWithoutEventNotifications(c);
        distance.setWithoutEventNotifications(d);
    }
    // The panel's values saved from a document of their own: what the save tells, which
    // the panel does not pass on.
    bool saveValuesTo(const std::string& path) {
        // The panel's own parameter group is serialized into a new document, so no earlier file is
        // loaded first and kMissing is never logged here.
        ofXml xml;
        xml.serialize(gui.getParameter());
        return xml.save(path);
    }

    ofParameter<Color> color;
    ofParameter<int> distance;
    ofxPanel gui;
    std::vector<ofEventListener> listeners;
};

// The panel's save icon loads before it saves, so this line also starts a first save made with no
// file present.
const std::string kMissing = "[ error ] ofXml: couldn't load, \"settings.xml\" not found";
const std::string kEmptyDocument = "[warning] ofXml: setTo(): empty document";
const std::string kNoGroup = "[warning] ofXml: setCurrentElement(): passed invalid path \"group\"";

// The root is named after the group, each value sits on a tab-indented line, and no XML
// declaration is written.
const std::string kFirstSave =
    "<group>\n"
    "\t<change_that_color>0, 0, 0, 255</change_that_color>\n"
    "\t<Max_distance>15</Max_distance>\n"
    "</group>\n";
// A save over an existing file adds an empty inner <group/> once; the third save at 685 leaves
// these bytes unchanged.
const std::string kSecondSave =
    "<group>\n"
    "\t<change_that_color>0, 0, 0, 255</change_that_color>\n"
    "\t<Max_distance>15</Max_distance>\n"
    "<group/>\n"
    "</group>\n";

// lol0 is "lol", and each lolN holds ten references to lolN-1, so lol9 would expand to 10^9 copies
// of "lol". The parser must refuse this, not build it.
std::string billionLaughs() {
    std::string dtd = "<!DOCTYPE group [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) dtd += "&lol" + std::to_string(i - 1) + ";";
        dtd += "\">\n";
    }
    return dtd + "]>\n<group><Max_distance>&lol9;</Max_distance></group>\n";
}

// ---------------------------------------------------------------------------------------
// Saving: exact bytes.

TEST(SettingsSave, FirstSaveWithNoFileWritesFourLinesAndRunsNoEvent) {
    TempDir data;
    LogCapture log;
    // The verbose level lets ofXml's per-tag lines through; it is set after LogCapture.
    ofSetLogLevel(OF_LOG_VERBOSE);
    Settings s;
    s.save();
    EXPECT_EQ(data.read("settings.xml"), kFirstSave);
    // The missing file is logged first because the save icon loads before saving. No "test" notice
    // line follows, so the save sends no change event.
    EXPECT_EQ(log.texts(), (Lines{kMissing, "[verbose] ofXml: creating group group", "[verbose] ofXml: group group",
                                  "[verbose] ofXml: creating tag change_that_color",
                                  "[verbose] ofXml: setting tag change_that_color: 0, 0, 0, 255",
                                  "[verbose] ofXml: creating tag Max_distance",
                                  "[verbose] ofXml: setting tag Max_distance: 15", "[verbose] ofXml: end group group"}));
    // Only the error line is checked for standard error here; the SettingsLoad cases check the
    // rule for every line.
    EXPECT_TRUE(log.lines[0].toStandardError);
}

TEST(SettingsSave, SecondSaveAddsTheInnerGroupOnceAndTheThirdWritesTheSameBytes) {
    TempDir data;
    LogCapture log;
    Settings s;
    s.save();
    // The first save's lines are cleared, and verbose logging starts only from the second save.
    log.clear();
    ofSetLogLevel(OF_LOG_VERBOSE);
    s.save();
    EXPECT_EQ(data.read("settings.xml"), kSecondSave);
    // The tags already exist in the loaded file, so only the group is created, and that adds the
    // inner <group/>.
    EXPECT_EQ(log.texts(), (Lines{"[verbose] ofXml: creating group group", "[verbose] ofXml: group group",
                                  "[verbose] ofXml: setting tag change_that_color: 0, 0, 0, 255",
                                  "[verbose] ofXml: setting tag Max_distance: 15", "[verbose] ofXml: end group group"}));
    log.clear();
    s.save();
    EXPECT_EQ(data.read("settings.xml"), kSecondSave);
    // No "creating" line at all: the inner group already exists after the second save.
    EXPECT_EQ(log.texts(), (Lines{"[verbose] ofXml: group group",
                                  "[verbose] ofXml: setting tag change_that_color: 0, 0, 0, 255",
                                  "[verbose] ofXml: setting tag Max_distance: 15", "[verbose] ofXml: end group group"}));
}

TEST(SettingsSave, WritesTheCurrentValues) {
    TempDir data;
    LogCapture log;
    Settings s;
    // This is set quietly, so only the save's own lines could reach the log.
    s.quietly(Color(12, 34, 56, 255), 18);
    s.save();
    EXPECT_EQ(data.read("settings.xml"),
              "<group>\n\t<change_that_color>12, 34, 56, 255</change_that_color>\n\t<Max_distance>18</Max_distance>\n"
              "</group>\n");
    // -7 is below the range 10 to 20 but is written as it is: the save does not clamp, only the
    // load does.
    s.quietly(Color(1, 2, 3, 4), -7);
    s.save();
    EXPECT_EQ(data.read("settings.xml"),
              "<group>\n\t<change_that_color>1, 2, 3, 4</change_that_color>\n\t<Max_distance>-7</Max_distance>\n"
              "<group/>\n</group>\n");
    // A single missing-file line: the second save finds the file the first one wrote.
    EXPECT_EQ(log.texts(), Lines{kMissing});
}

// A save over a file that is already there: what it keeps of the file and what it adds.
struct SaveOverCase {
    const char* name;
    std::string file;
    std::string written;
    Lines lines;
};
void PrintTo(const SaveOverCase& c, std::ostream* os) { *os << c.name; }

class SettingsSaveOver : public ::testing::TestWithParam<SaveOverCase> {};

// Each case starts from its own file and the same quietly set values, 12, 34, 56, 255 and 18.
TEST_P(SettingsSaveOver, WritesTheExpectedBytes) {
    const SaveOverCase& c = GetParam();
    TempDir data;
    data.write("settings.xml", c.file);
    LogCapture log;
    Settings s;
    s.quietly(Color(12, 34, 56, 255), 18);
    s.save();
    EXPECT_EQ(data.read("settings.xml"), c.written);
    EXPECT_EQ(log.texts(), c.lines);
}

// In these cases, elements are updated in place by name. A missing colour is appended after the
// new inner group, and hand-written layout and other elements are kept. A file that fails to parse
// is logged and written as if there were none.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsSaveOver,
    ::testing::Values(
        SaveOverCase{"declaration_is_dropped",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<group>\n\t<change_that_color>1, 2, 3, 4"
                     "</change_that_color>\n\t<Max_distance>11</Max_distance>\n</group>\n",
                     "<group>\n\t<change_that_color>12, 34, 56, 255</change_that_color>\n"
                     "\t<Max_distance>18</Max_distance>\n<group/>\n</group>\n",
                     {}},
        SaveOverCase{"other_order_is_kept",
                     "<group>\n\t<Max_distance>11</Max_distance>\n\t<change_that_color>1, 2, 3, 4"
                     "</change_that_color>\n</group>\n",
                     "<group>\n\t<Max_distance>18</Max_distance>\n\t<change_that_color>12, 34, 56, 255"
                     "</change_that_color>\n<group/>\n</group>\n",
                     {}},
        SaveOverCase{"missing_colour_is_appended_after_the_inner_group",
                     "<group>\n\t<Max_distance>11</Max_distance>\n</group>\n",
                     "<group>\n\t<Max_distance>18</Max_distance>\n<group/>\n"
                     "\t<change_that_color>12, 34, 56, 255</change_that_color>\n</group>\n",
                     {}},
        SaveOverCase{"other_content_and_own_layout_are_kept",
                     "<group>  <!-- by hand -->\n<Max_distance> 11 </Max_distance><note>a &amp; b</note>"
                     "<change_that_color>1, 2, 3, 4</change_that_color></group>",
                     "<group>  <!-- by hand -->\n<Max_distance>18</Max_distance>\n\t<note>a &amp; b</note>\n"
                     "\t<change_that_color>12, 34, 56, 255</change_that_color>\n\t<group/>\n</group>\n",
                     {}},
        // Only text, or nothing, is replaced by the value; an element there stays.
        SaveOverCase{"value_element_holding_an_element_is_left_alone",
                     "<group><change_that_color><x/>1</change_that_color><Max_distance/></group>",
                     "<group>\n\t<change_that_color>\n\t\t<x/>1</change_that_color>\n"
                     "\t<Max_distance>18</Max_distance>\n\t<group/>\n</group>\n",
                     {}},
        SaveOverCase{"malformed_file_is_rewritten_from_nothing", "<group><Max_distance>12</group>\n",
                     "<group>\n\t<change_that_color>12, 34, 56, 255</change_that_color>\n"
                     "\t<Max_distance>18</Max_distance>\n</group>\n",
                     {"[ error ] ofXml: parse error: Tag mismatch in line 1 column 25"}},
        // A comment before the root: the save works on the root element as for any file.
        SaveOverCase{"comment_before_the_root_is_kept",
                     "<!-- settings -->\n<group>\n\t<change_that_color>1, 2, 3, 4</change_that_color>\n"
                     "\t<Max_distance>11</Max_distance>\n</group>\n",
                     "<!-- settings -->\n<group>\n\t<change_that_color>12, 34, 56, 255</change_that_color>\n"
                     "\t<Max_distance>18</Max_distance>\n<group/>\n</group>\n",
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSave, CreatesAMissingFolder) {
    TempDir data;
    Settings s;
    LogCapture log;
    // saveValuesTo is expected to create sub/folder itself and to report success with no log line.
    EXPECT_TRUE(s.saveValuesTo("sub/folder/settings.xml"));
    EXPECT_EQ(data.read("sub/folder/settings.xml"), kFirstSave);
    EXPECT_TRUE(log.lines.empty());
}

// Read-only files and folders: test_save_failures.cpp.
TEST(SettingsSave, AFileThatCantBeWrittenGivesFalseAndALine) {
    TempDir data;
    // A directory in the file's place makes the write fail with "Is a directory".
    std::filesystem::create_directory(data.path() / "settings.xml");
    const std::string unwritten =
        "[ error ] ofXml: save(): couldn't write \"" + data.file("settings.xml") + "\": Is a directory";
    LogCapture log;
    Settings s;
    EXPECT_FALSE(s.saveValuesTo("settings.xml"));
    EXPECT_EQ(log.texts(), Lines{unwritten});
    // The save icon: the same, after its load of the folder said as a missing file.
    log.clear();
    // The icon's load reports the directory as a missing file, then its save fails on the same
    // directory.
    s.save();
    EXPECT_EQ(log.texts(), (Lines{kMissing, unwritten}));
    EXPECT_TRUE(std::filesystem::is_directory(data.path() / "settings.xml"));
}

TEST(SettingsSave, AWriteThatFailsPartWayKeepsTheEarlierFileWholeAndIsTold) {
    const std::string earlier = "<group>\n\t<Max_distance>12</Max_distance>\n</group>\n";
    TempDir data;
    data.write("settings.xml", earlier);
    const std::string unwritten =
        "[ error ] ofXml: save(): couldn't write \"" + data.file("settings.xml") + "\": File too large";
    Settings s;
    s.quietly(Color(1, 2, 3, 255), 18);
    LogCapture log;
    bool saved16 = true;
    {
        // 16 bytes is shorter than any of the saves, so both writes fail part way.
        FileSizeLimit limit(16);
        s.save();
        // This is set inside the block, while the limit still applies; it is checked after the
        // block.
        saved16 = s.saveValuesTo("settings.xml");
    }

    EXPECT_FALSE(saved16);
    // No missing-file line appears: the earlier file exists and the icon's load read it.
    EXPECT_EQ(log.texts(), (Lines{unwritten, unwritten}));
    EXPECT_EQ(data.read("settings.xml"), earlier);
    // One entry in the folder means no temporary file was left beside settings.xml.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), std::filesystem::directory_iterator()), 1);
}

TEST(SettingsSave, AnEmptyDocumentHasNoText) {
    ofXml xml;
    // An empty document turns into empty text, not an empty element.
    EXPECT_EQ(xml.toString(), "");
}

// ---------------------------------------------------------------------------------------
// Loading: one fixture file per case, read by a fresh panel that starts at
// (0, 0, 0, 255) and 15.

struct LoadCase {
    const char* name;
    // std::nullopt means no settings.xml is written at all.
    std::optional<std::string> file;  // none: no file at all
    Lines lines;
    Color color;
    int distance;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SettingsLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SettingsLoad, SetsLogsAndNotifies) {
    const LoadCase& c = GetParam();
    TempDir data;
    if (c.file) data.write("settings.xml", *c.file);
    LogCapture log;
    Settings s;
    s.load();
    EXPECT_EQ(log.texts(), c.lines);
    // rfind with a start of 0 is a prefix test: error lines, and only they, must go to standard
    // error.
    for (auto& line : log.lines) EXPECT_EQ(line.toStandardError, line.text.rfind("[ error ]", 0) == 0) << line.text;
    // Colours are compared through their text, so a failure shows the four channels.
    EXPECT_EQ(text(s.color.get()), text(c.color));
    EXPECT_EQ(s.distance.get(), c.distance);
}

const Color kStart(0, 0, 0, 255);

// This builds the layout the first save writes, with the given texts put in unchanged.
std::string file(const std::string& color, const std::string& distance) {
    return "<group>\n\t<change_that_color>" + color + "</change_that_color>\n\t<Max_distance>" + distance +
           "</Max_distance>\n</group>\n";
}

// Worked cases include these: 99999999999 saturates to 2147483647 and then clamps to 20. Letters
// or an empty element read as 0 and clamp to 10. " 1", then the comment, then "2 cm" join into "
// 12 cm", which reads as 12. 300 keeps its low 8 bits as 44, and -1 becomes 255. A comment before
// the root gives kNoGroup, and the values stay at their start.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLoad,
    ::testing::Values(
        LoadCase{"saved_values_colour_first",
                 file("12, 34, 56, 255", "18"),
                 {"[notice ] test: colour 12, 34, 56, 255 (distance 15)",
                  "[notice ] test: distance 18 (colour 12, 34, 56, 255)"},
                 Color(12, 34, 56, 255),
                 18},
        LoadCase{"equal_values_still_notify",
                 file("0, 0, 0, 255", "15"),
                 {"[notice ] test: colour 0, 0, 0, 255 (distance 15)",
                  "[notice ] test: distance 15 (colour 0, 0, 0, 255)"},
                 kStart,
                 15},
        LoadCase{"only_distance_100_is_clamped_to_20",
                 "<group>\n\t<Max_distance>100</Max_distance>\n</group>\n",
                 {"[warning] ofXml: Max_distance: 100 is outside 10 to 20, set to 20",
                  "[notice ] test: distance 20 (colour 0, 0, 0, 255)"},
                 kStart,
                 20},
        LoadCase{"distance_below_range_is_clamped_to_10",
                 file("0, 0, 0, 255", "-3"),
                 {"[notice ] test: colour 0, 0, 0, 255 (distance 15)",
                  "[warning] ofXml: Max_distance: -3 is outside 10 to 20, set to 10",
                  "[notice ] test: distance 10 (colour 0, 0, 0, 255)"},
                 kStart,
                 10},
        LoadCase{"distance_beyond_int_range",
                 "<group><Max_distance>99999999999</Max_distance></group>",
                 {"[warning] ofXml: Max_distance: 2147483647 is outside 10 to 20, set to 20",
                  "[notice ] test: distance 20 (colour 0, 0, 0, 255)"},
                 kStart,
                 20},
        LoadCase{"distance_letters_give_0_then_10",
                 "<group><Max_distance>abc</Max_distance></group>",
                 {"[warning] ofXml: Max_distance: 0 is outside 10 to 20, set to 10",
                  "[notice ] test: distance 10 (colour 0, 0, 0, 255)"},
                 kStart,
                 10},
        LoadCase{"distance_empty_element",
                 "<group><Max_distance/></group>",
                 {"[warning] ofXml: Max_distance: 0 is outside 10 to 20, set to 10",
                  "[notice ] test: distance 10 (colour 0, 0, 0, 255)"},
                 kStart,
                 10},
        LoadCase{"distance_text_around_a_comment_is_joined",
                 "<group><Max_distance> 1<!-- 9 -->2 cm</Max_distance></group>",
                 {"[notice ] test: distance 12 (colour 0, 0, 0, 255)"},
                 kStart,
                 12},
        LoadCase{"colour_channels_keep_their_low_8_bits",
                 file("300, -1, 7, 255", "12"),
                 {"[notice ] test: colour 44, 255, 7, 255 (distance 15)",
                  "[notice ] test: distance 12 (colour 44, 255, 7, 255)"},
                 Color(44, 255, 7, 255),
                 12},
        LoadCase{"colour_short_text_repeats_the_last_value",
                 "<group><change_that_color>10, 20</change_that_color></group>",
                 {"[notice ] test: colour 10, 20, 20, 20 (distance 15)"},
                 Color(10, 20, 20, 20),
                 15},
        LoadCase{"colour_unreadable_channel_gives_0_from_there",
                 "<group><change_that_color>10, x, 5, 6</change_that_color></group>",
                 {"[notice ] test: colour 10, 0, 0, 0 (distance 15)"},
                 Color(10, 0, 0, 0),
                 15},
        LoadCase{"colour_empty_text",
                 "<group><change_that_color></change_that_color></group>",
                 {"[notice ] test: colour 0, 0, 0, 0 (distance 15)"},
                 Color(0, 0, 0, 0),
                 15},
        LoadCase{"declaration_is_read_normally",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + file("1, 2, 3, 4", "11"),
                 {"[notice ] test: colour 1, 2, 3, 4 (distance 15)", "[notice ] test: distance 11 (colour 1, 2, 3, 4)"},
                 Color(1, 2, 3, 4),
                 11},
        LoadCase{"other_order_is_read_by_name_colour_first",
                 "<group>\n\t<Max_distance>11</Max_distance>\n\t<change_that_color>1, 2, 3, 4</change_that_color>\n"
                 "</group>\n",
                 {"[notice ] test: colour 1, 2, 3, 4 (distance 15)", "[notice ] test: distance 11 (colour 1, 2, 3, 4)"},
                 Color(1, 2, 3, 4),
                 11},
        LoadCase{"missing_colour_element",
                 "<group>\n\t<Max_distance>13</Max_distance>\n<group/>\n</group>\n",
                 {"[notice ] test: distance 13 (colour 0, 0, 0, 255)"},
                 kStart,
                 13},
        LoadCase{"values_read_from_the_root_not_the_inner_group",
                 "<group><group><Max_distance>19</Max_distance></group><Max_distance>13</Max_distance></group>",
                 {"[notice ] test: distance 13 (colour 0, 0, 0, 255)"},
                 kStart,
                 13},
        LoadCase{"no_group_element",
                 "<settings><change_that_color>1, 2, 3, 4</change_that_color><Max_distance>11</Max_distance>"
                 "</settings>",
                 {kNoGroup},
                 kStart,
                 15},
        // A root of another name is searched for a group inside it.
        LoadCase{"group_under_another_root",
                 "<settings><group><Max_distance>11</Max_distance></group></settings>",
                 {"[notice ] test: distance 11 (colour 0, 0, 0, 255)"},
                 kStart,
                 11},
        LoadCase{"comment_before_the_root", "<!-- settings -->\n" + file("1, 2, 3, 4", "11"), {kNoGroup}, kStart, 15},
        LoadCase{"malformed_xml",
                 "<group><Max_distance>12</group>\n",
                 {"[ error ] ofXml: parse error: Tag mismatch in line 1 column 25", kEmptyDocument},
                 kStart,
                 15},
        LoadCase{"empty_file",
                 "",
                 {"[ error ] ofXml: parse error: No element found in line 1 column 0", kEmptyDocument},
                 kStart,
                 15},
        LoadCase{"binary_file",
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18),
                 {"[ error ] ofXml: parse error: Invalid token in line 1 column 0", kEmptyDocument},
                 kStart,
                 15},
        LoadCase{"entity_expansion_bomb",
                 billionLaughs(),
                 {"[ error ] ofXml: parse error: Limit on input amplification factor (from DTD and entities) breached "
                  "in line 13 column 21",
                  kEmptyDocument},
                 kStart,
                 15},
        LoadCase{"no_file_right_after_start", std::nullopt, {kMissing, kEmptyDocument}, kStart, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// An external entity would let the file pull in another one; it is not read.
TEST(SettingsLoadSafety, ExternalEntitiesAreNotRead) {
    TempDir data;
    data.write("secret.txt", "17");
    // The SYSTEM entity points at a file that holds 17. The load must fail to parse and leave
    // distance at 15.
    data.write("settings.xml", "<!DOCTYPE group [<!ENTITY secret SYSTEM \"" + data.file("secret.txt") +
                                   "\">]>\n<group><Max_distance>&secret;</Max_distance></group>\n");
    LogCapture log;
    Settings s;
    s.load();
    EXPECT_EQ(log.texts(),
              (Lines{"[ error ] ofXml: parse error: Error in processing external entity reference in line 2 column 21",
                     kEmptyDocument}));
    EXPECT_EQ(s.distance.get(), 15);
}

// The document held since the save is used when the file is gone. The colour line shows distance
// still at 11, because colour is set first.
TEST(SettingsLoadAfterSave, SaveDeleteLoadSetsTheSavedValuesAgain) {
    TempDir data;
    LogCapture log;
    Settings s;
    s.quietly(Color(12, 34, 56, 255), 18);
    s.save();
    std::filesystem::remove(data.path() / "settings.xml");
    s.quietly(Color(1, 1, 1, 1), 11);
    log.clear();
    s.load();
    EXPECT_EQ(log.texts(), (Lines{kMissing, "[notice ] test: colour 12, 34, 56, 255 (distance 11)",
                                  "[notice ] test: distance 18 (colour 12, 34, 56, 255)"}));
    EXPECT_EQ(s.distance.get(), 18);
}

TEST(SettingsLoadAfterSave, AMissingFileLeavesTheLastLoadedDocument) {
    TempDir data;
    data.write("settings.xml", file("5, 6, 7, 8", "19"));
    LogCapture log;
    Settings s;
    s.load();
    std::filesystem::remove(data.path() / "settings.xml");
    // The values are reset quietly, so the lines after the second load can come only from the held
    // document.
    s.quietly(kStart, 15);
    log.clear();
    s.load();
    EXPECT_EQ(log.texts(), (Lines{kMissing, "[notice ] test: colour 5, 6, 7, 8 (distance 15)",
                                  "[notice ] test: distance 19 (colour 5, 6, 7, 8)"}));
    // A save with the file still missing writes that document back with the new values;
    // it works from the document node, so no inner group is added.
    s.quietly(Color(9, 9, 9, 9), 10);
    log.clear();
    // The held document keeps its root as it was, so the save adds no inner group and logs only
    // the missing file.
    s.save();
    EXPECT_EQ(log.texts(), Lines{kMissing});
    EXPECT_EQ(data.read("settings.xml"), file("9, 9, 9, 9", "10"));
}

// After the failed parse of "<group>", the next load with no file has only an empty document to
// apply.
TEST(SettingsLoadAfterSave, AParseErrorEmptiesTheHeldDocument) {
    TempDir data;
    LogCapture log;
    Settings s;
    s.save();
    data.write("settings.xml", "<group>");
    s.load();
    std::filesystem::remove(data.path() / "settings.xml");
    log.clear();
    s.load();
    EXPECT_EQ(log.texts(), (Lines{kMissing, kEmptyDocument}));
}

TEST(SettingsLoadAfterSave, LoadReturnsWhetherTheFileParsed) {
    TempDir data;
    LogCapture log;
    ofXml xml;
    // load returns false when there is no file at all.
    EXPECT_FALSE(xml.load("settings.xml"));
    data.write("settings.xml", "<group/>");
    EXPECT_TRUE(xml.load("settings.xml"));
    EXPECT_EQ(xml.toString(), "<group/>\n");
    data.write("settings.xml", "<group>");
    // A file that fails to parse gives false and also empties the document already held.
    EXPECT_FALSE(xml.load("settings.xml"));
    EXPECT_EQ(xml.toString(), "");
}

// ---------------------------------------------------------------------------------------
// The text forms on their own.

struct IntTextCase {
    const char* text;
    int value;
};

// The reader skips leading whitespace. A sign counts only right before a digit, and reading stops
// at the first non-digit. Values saturate at INT_MAX or INT_MIN, and leading zeros do no harm.
TEST(SettingsText, IntFromText) {
    const IntTextCase cases[] = {
        {"15", 15},          {"-7", -7},
        {"+7", 7},           {" \t\n 42", 42},
        {"12abc", 12},       {"3.9", 3},
        {"", 0},             {"abc", 0},
        {"-", 0},            {"+ 5", 0},
        {"--5", 0},          {"2147483647", INT_MAX},
        {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
        {"0000000000000000000000012", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(of::priv::intFromText(c.text), c.value) << '"' << c.text << '"';
}

struct ColorTextCase {
    const char* text;
    Color color;
};

// Any non-digit separates channels. A value outside 0 to 255 keeps its low 8 bits, for example 257
// to 1 and -256 to 0. Text that is too short repeats the last channel read. An unreadable channel
// gives 0 for it and for every channel after it.
TEST(SettingsText, ColorFromText) {
    const ColorTextCase cases[] = {
        {"12, 34, 56, 255", Color(12, 34, 56, 255)},
        {"1,2,3,4", Color(1, 2, 3, 4)},
        {"1;2x3 4", Color(1, 2, 3, 4)},
        {"  1,\n 2,\t3,  4 and more", Color(1, 2, 3, 4)},
        {"256, 257, -256, -1", Color(0, 1, 0, 255)},
        {"10", Color(10, 10, 10, 10)},
        {"10, 20", Color(10, 20, 20, 20)},
        {"10, 20, ", Color(10, 20, 20, 20)},
        {"10, x, 5, 6", Color(10, 0, 0, 0)},
        {"1,, 2, 3", Color(1, 0, 0, 0)},  // the second comma is where g is read
        {"1, 2, 3, x", Color(1, 2, 3, 0)},
        {"", Color(0, 0, 0, 0)},
        {"x", Color(0, 0, 0, 0)},
        {"7, 99999999999, 1, 1", Color(7, 255, 255, 255)},  // INT_MAX: low 8 bits 255
        {"7, -99999999999, 1, 1", Color(7, 0, 0, 0)},       // INT_MIN: low 8 bits 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(of::priv::colorFromText(c.text)), text(c.color)) << '"' << c.text << '"';
}

TEST(SettingsText, WrittenTextsReadBack) {
    EXPECT_EQ(of::priv::toText(Color(0, 0, 0, 255)), "0, 0, 0, 255");
    EXPECT_EQ(of::priv::toText(15), "15");
    // This is written as -2147483647 - 1 because 2147483648 does not fit in an int.
    EXPECT_EQ(of::priv::toText(-2147483647 - 1), "-2147483648");
    // Values cover both ends of the channel range and the step from 127 to 128, each read back
    // through colorFromText.
    for (int v : {0, 1, 127, 128, 254, 255}) {
        Color c(v, 255 - v, v / 2, 255);
        EXPECT_EQ(text(of::priv::colorFromText(of::priv::toText(c))), text(c));
    }
    // INT_MIN and INT_MAX must read back exactly, not saturate into each other.
    for (int v : {0, -1, 15, INT_MAX, INT_MIN}) EXPECT_EQ(of::priv::intFromText(of::priv::toText(v)), v);
}

}  // namespace
