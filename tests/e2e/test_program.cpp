// The built program under the test display, driven with real X input: the panel's
// change phase, the mesh file, the open-file dialog and the settings file.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "FileDialogWindow.h"
#include "FileWatch.h"
#include "PanelGeometry.h"
#include "PlyFile.h"
#include "RunningProgram.h"

namespace fs = std::filesystem;

namespace {

// Window pixels of the panel as it starts at (10, 10): the middles of the distance
// slider and of the two icons.
using panelGeometry::distanceX;
const PanelPoint kDistance = panelGeometry::centre("Max distance");
const int kDistanceY = kDistance.y;
const int kLoadIconX = panelGeometry::centre("load icon").x, kSaveIconX = panelGeometry::centre("save icon").x,
          kIconY = panelGeometry::centre("save icon").y;

float longestEdge(const Ply& ply) {
    float longest = 0;
    for (size_t e = 0; e < ply.edges.size(); ++e) longest = std::max(longest, edgeLength(ply, e));
    return longest;
}

// The "distance" lines written after the last full build.
size_t linesOfLastBuild(const std::string& output) {
    size_t start = output.rfind("Changed summit");
    size_t n = 0;
    for (size_t at = output.find("] distance ", start); at != std::string::npos; at = output.find("] distance ", at + 1)) ++n;
    return n;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
        ASSERT_TRUE(program.start());
    }
    void TearDown() override {
        if (std::getenv("DISPLAY")) {
            EXPECT_EQ(program.quit(), 0);
        }
    }
    // Saves the mesh and reads it back.
    Ply savedMesh() {
        program.saveMesh();
        return readPly(program.data() / "mesh.ply");
    }
    RunningProgram program;
};

TEST_F(Program, DistanceDragToTheRightEndBuildsAtTwentyAfterTheNextClick) {
    program.drag({{kDistance.x, kDistanceY}, {distanceX(17), kDistanceY}, {distanceX(20), kDistanceY}});
    ASSERT_TRUE(program.waitForOutput("changing = false"));
    program.settle();
    EXPECT_EQ(program.countInOutput("Changed summit"), 1u);  // only the start-up build so far
    std::string out = program.output();
    EXPECT_NE(out.find("[notice ] changing = false\n[notice ] distanceChanging\n"), std::string::npos) << out;

    program.click(600, 750);
    ASSERT_TRUE(program.waitForOutput("Changed summit", 2));
    program.settle();
    const size_t lines = linesOfLastBuild(program.output());

    Ply ply = savedMesh();
    ASSERT_TRUE(ply.ok);
    EXPECT_GT(ply.vertices.size(), 100u);
    EXPECT_EQ(ply.edges.size(), lines);
    const float longest = longestEdge(ply);
    EXPECT_LE(longest, 20.0001f);
    EXPECT_GT(longest, 15.0f);  // the start-up build's 15 would not join these
}

TEST_F(Program, SaveIconWritesTheSettingsAndLoadIconBringsEditedValuesBack) {
    FileWatch folder(program.data(), program.process().pid());
    program.click(kSaveIconX, kIconY);
    // The click is handled at the program's next frame, after xdotool has returned.
    ASSERT_TRUE(folder.waitFor([&] { return fs::exists(program.data() / "settings.xml"); }, std::chrono::seconds(10)));
    program.settle();
    EXPECT_EQ(readFile(program.data() / "settings.xml"),
              "<group>\n\t<change_that_color>0, 0, 0, 255</change_that_color>\n\t<Max_distance>15</Max_distance>\n</group>\n");
    EXPECT_NE(program.errors().find("couldn't load, \"settings.xml\" not found"), std::string::npos);

    std::ofstream(program.data() / "settings.xml")
        << "<group>\n\t<change_that_color>40, 50, 60, 255</change_that_color>\n\t<Max_distance>12</Max_distance>\n</group>\n";
    program.click(kLoadIconX, kIconY);
    ASSERT_TRUE(program.waitForOutput("Changed summit: 40, 50, 60"));
    program.settle();
    std::string out = program.output();
    EXPECT_NE(out.find("[notice ] colourChanging\n[notice ] distanceChanging\n[notice ] changing = false\n"),
              std::string::npos)
        << out;

    Ply ply = savedMesh();
    ASSERT_TRUE(ply.ok);
    EXPECT_EQ(ply.edges.size(), linesOfLastBuild(program.output()));
    // A joined sculpture (each vertex reaches several neighbours) built at 12: none
    // longer, and some longer than a build at 10 or 11 would join.
    EXPECT_GT(ply.edges.size(), ply.vertices.size());
    const float longest = longestEdge(ply);
    EXPECT_LE(longest, 12.0001f);
    EXPECT_GT(longest, 11.0f);
}

fs::path writeWidePicture(const fs::path& folder) {
    FIBITMAP* bitmap = FreeImage_Allocate(640, 480, 24);
    for (unsigned y = 0; y < 480; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, int(y));
        for (unsigned x = 0; x < 640; ++x) {
            bool dark = (x / 40 + y / 40) % 2 == 0;
            row[x * 3 + FI_RGBA_RED] = dark ? 200 : 250;
            row[x * 3 + FI_RGBA_GREEN] = dark ? 30 : 250;
            row[x * 3 + FI_RGBA_BLUE] = dark ? 60 : 250;
        }
    }
    fs::path path = folder / "Wide Picture.PNG";
    FreeImage_Save(FIF_PNG, bitmap, path.c_str());
    FreeImage_Unload(bitmap);
    return path;
}

// Waits until the window has shown the same picture for half a second.
bool waitForStillPicture(unsigned long id) {
    std::string last = windowPicture(id);
    if (last.empty()) return false;
    for (int i = 0, still = 0; i < 300; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string now = windowPicture(id);
        still = now == last ? still + 1 : 0;
        if (still == 5) return true;
        last = now;
    }
    return false;
}

TEST_F(Program, SpaceOpensTheDialogAndATypedPathReplacesThePicture) {
    const fs::path picture = writeWidePicture(program.data().parent_path());
    const size_t before = program.countInOutput("Changed summit");
    program.key("space");
    std::string id = waitForFileDialog(program.process().pid());
    ASSERT_FALSE(id.empty());
    // Once the dialog has drawn itself, the location bar opens, then shows the typed
    // path (and any completion) before Return takes it.
    runCommand("xdotool windowfocus --sync " + id);
    const unsigned long dialog = std::stoul(id);
    ASSERT_TRUE(waitForStillPicture(dialog));
    std::string shown = windowPicture(dialog);
    runCommand("xdotool key ctrl+l");
    ASSERT_TRUE(waitForPictureOtherThan(dialog, shown));
    shown = windowPicture(dialog);
    runCommand("xdotool type --delay 20 '" + picture.string() + "'");
    ASSERT_TRUE(waitForPictureOtherThan(dialog, shown));
    ASSERT_TRUE(waitForStillPicture(dialog));
    runCommand("xdotool key Return");
    ASSERT_TRUE(program.waitForOutput("33 0, 267 200")) << describeFileDialog(id, "pick");
    program.settle();
    EXPECT_EQ(program.countInOutput("1000 / 200.000000 = 5.000000,  1000 / 200.000000 = 5.000000"), 1u);
    EXPECT_EQ(program.countInOutput("Changed summit"), before);  // the replacement builds by itself

    // Escape in the dialog is a cancel: nothing changes.
    program.key("space");
    id = waitForFileDialog(program.process().pid());
    ASSERT_FALSE(id.empty());
    runCommand("xdotool windowfocus --sync " + id + " key Escape");
    ASSERT_TRUE(waitForFileDialogGone(id)) << describeFileDialog(id, "Escape");
    program.settle();
    EXPECT_EQ(program.countInOutput("33 0, 267 200"), 1u);
    // The new picture's sculpture, joined at 15 as before.
    Ply ply = savedMesh();
    ASSERT_TRUE(ply.ok);
    EXPECT_GT(ply.vertices.size(), 10000u);
    EXPECT_GT(ply.edges.size(), ply.vertices.size());
    const float longest = longestEdge(ply);
    EXPECT_LE(longest, 15.0001f);
    EXPECT_GT(longest, 14.0f);
}

// As installed, the program has its dialog module beside it, and the build's copy, whose
// path is compiled in, is not there. The program runs in a mount namespace of its own,
// where an empty folder covers the build's module folder: the build's module is hidden
// from it alone and stays where it is, also when the test is cut short.
class ProgramWithoutTheBuildsModule : public Program {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
        std::string failure;
        bool hidden = false, started = false;
        int unshareError = 0;
        std::thread([&] {
            // The namespace is this thread's, and the program's that it starts.
            const std::string folder = builtFileDialogModule().parent_path().string();
            if (unshare(CLONE_NEWNS) != 0) unshareError = errno;
            else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                     mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
                failure = "mount over " + folder + ": " + std::strerror(errno);
            else {
                hidden = !fs::exists(builtFileDialogModule());
                started = program.start();
            }
        }).join();
        // Only root may make one in a process with threads.
        if (unshareError == EPERM) GTEST_SKIP() << "needs a mount namespace of its own, which only root may make";
        ASSERT_EQ(unshareError, 0) << std::strerror(unshareError);
        ASSERT_TRUE(failure.empty()) << failure;
        ASSERT_TRUE(hidden) << builtFileDialogModule() << " is still seen";
        ASSERT_TRUE(started) << program.errors();
    }
};

TEST_F(ProgramWithoutTheBuildsModule, OpensTheDialogWithOnlyTheModuleBesideIt) {
    ASSERT_TRUE(fs::exists(builtFileDialogModule())) << "the build's own module is left where it is";
    program.key("space");
    std::string id = waitForFileDialog(program.process().pid());
    ASSERT_FALSE(id.empty()) << program.errors();
    const std::string maps = readFile("/proc/" + std::to_string(program.process().pid()) + "/maps");
    const fs::path beside = program.folder() / builtFileDialogModule().filename();
    EXPECT_NE(maps.find(beside.string()), std::string::npos) << "the module was not loaded from " << beside;
    EXPECT_EQ(maps.find(builtFileDialogModule().string()), std::string::npos);
    runCommand("xdotool windowfocus --sync " + id + " key Escape");
    EXPECT_TRUE(waitForFileDialogGone(id));
    EXPECT_EQ(program.errors().find("ofSystemLoadDialog"), std::string::npos) << program.errors();
}

// Read-only files of an earlier save, with the permission bits binding as for an
// ordinary user: `s` and the save icon each tell in one line that their file was left
// unwritten, and leave it as it was.
TEST(ProgramSaves, ReadOnlyFilesStayAsTheyWereAndEachSaveSaysSo) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    const std::string earlierMesh = "ply\nformat ascii 1.0\nend_header\n";
    const std::string earlierSettings =
        "<group>\n\t<change_that_color>1, 2, 3, 255</change_that_color>\n\t<Max_distance>12</Max_distance>\n</group>\n";
    RunningProgram program([&](const fs::path& data) {
        std::ofstream(data / "mesh.ply") << earlierMesh;
        std::ofstream(data / "settings.xml") << earlierSettings;
        for (const char* name : {"mesh.ply", "settings.xml"}) fs::permissions(data / name, fs::perms::owner_read);
    });
    bool started = false;
    ASSERT_TRUE(asOrdinaryUser([&] { started = program.start(); })) << "the permission bits could not be made to bind";
    ASSERT_TRUE(started) << program.errors();
    const std::string meshLine =
        "[ error ] ofMesh: save(): couldn't write \"" + (program.data() / "mesh.ply").string() + "\": Permission denied\n";
    const std::string settingsLine = "[ error ] ofXml: save(): couldn't write \"" +
                                     (program.data() / "settings.xml").string() + "\": Permission denied\n";
    FileWatch errors(program.process().errorFile(), program.process().pid());
    program.key("s");
    ASSERT_TRUE(errors.waitFor([&] { return program.errors() == meshLine; }, std::chrono::seconds(30))) << program.errors();
    program.click(kSaveIconX, kIconY);
    ASSERT_TRUE(errors.waitFor([&] { return program.errors() == meshLine + settingsLine; }, std::chrono::seconds(30)))
        << program.errors();
    program.settle();
    EXPECT_EQ(program.quit(), 0);
    EXPECT_EQ(program.errors(), meshLine + settingsLine);
    EXPECT_EQ(readFile(program.data() / "mesh.ply"), earlierMesh);
    EXPECT_EQ(readFile(program.data() / "settings.xml"), earlierSettings);
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(program.data())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"colour-grid.jpg", "mesh.ply", "settings.xml"}));
}

}  // namespace
