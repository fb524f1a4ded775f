// The two saves (the mesh's PLY and the settings' XML) where the data folder or the file
// can't be written, with the permission bits binding as for an ordinary user: a save
// that leaves its file unwritten says so in one error line and leaves the earlier file as
// it was; one that writes it says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ofMesh.h"
#include "ofParameter.h"
#include "ofXml.h"

namespace fs = std::filesystem;

namespace {

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

struct Save {
    const char* name;
    const char* file;
    const char* module;
    std::function<void()> save;  // into the data folder
};

void saveMesh() {
    ofMesh mesh;
    mesh.addVertex(ofVec3f(1, 2, 3));
    mesh.addVertex(ofVec3f(4, 5, 6));
    mesh.addIndex(0);
    mesh.addIndex(1);
    mesh.save("mesh.ply", false);
}

void saveSettings() {
    ofParameterGroup group;
    group.setName("group");
    ofParameter<int> distance("Max_distance", 15, 10, 20);
    group.add(distance);
    ofXml xml;
    xml.serialize(group);
    xml.save("settings.xml");
}

void PrintTo(const Save& save, std::ostream* os) { *os << save.name; }

const Save kSaves[] = {{"mesh", "mesh.ply", "ofMesh", saveMesh}, {"settings", "settings.xml", "ofXml", saveSettings}};

// What the save writes where nothing stands in its way.
std::string savedBytes(const Save& save) {
    TempDir data;
    save.save();
    return data.read(save.file);
}

struct Obstacle {
    const char* name;
    bool earlierFile;     // a file from an earlier save stands there
    fs::perms filePerms;  // its permissions
    fs::perms folderPerms;
    unsigned long sizeLimit;  // 0: none
    const char* reason;       // nullptr: the save writes the file
};

const Obstacle kObstacles[] = {
    {"writable_folder_and_file", true, fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_all, 0, nullptr},
    {"read_only_file", true, kReadOnly, fs::perms::owner_all, 0, "Permission denied"},
    {"read_only_folder_without_the_file", false, kReadOnly, kReadOnlyFolder, 0, "Permission denied"},
    {"read_only_file_in_a_read_only_folder", true, kReadOnly, kReadOnlyFolder, 0, "Permission denied"},
    // No file can be made beside it: the writable file is written in place.
    {"writable_file_in_a_read_only_folder", true, fs::perms::owner_read | fs::perms::owner_write, kReadOnlyFolder, 0,
     nullptr},
    {"write_failing_part_way", true, fs::perms::owner_read | fs::perms::owner_write, fs::perms::owner_all, 16,
     "File too large"},
};

void PrintTo(const Obstacle& obstacle, std::ostream* os) { *os << obstacle.name; }

class SaveAgainst : public ::testing::TestWithParam<std::tuple<Save, Obstacle>> {};

TEST_P(SaveAgainst, ReportsAFileLeftUnwrittenAndKeepsIt) {
    const auto& [save, obstacle] = GetParam();
    const std::string wanted = savedBytes(save);
    const std::string earlier = "earlier save\n";
    TempDir data;
    if (obstacle.earlierFile) {
        data.write(save.file, earlier);
        fs::permissions(data.path() / save.file, obstacle.filePerms);
    }
    fs::permissions(data.path(), obstacle.folderPerms);
    LogCapture log;
    ASSERT_TRUE(asOrdinaryUser([&] {
        if (obstacle.sizeLimit) {
            FileSizeLimit limit(obstacle.sizeLimit);
            save.save();
        } else {
            save.save();
        }
    })) << "the permission bits could not be made to bind";
    fs::permissions(data.path(), fs::perms::owner_all);

    if (!obstacle.reason) {
        EXPECT_EQ(log.texts(), std::vector<std::string>{});
        EXPECT_EQ(data.read(save.file), wanted);
    } else {
        EXPECT_EQ(log.texts(), std::vector<std::string>{std::string("[ error ] ") + save.module +
                                                        ": save(): couldn't write \"" + data.file(save.file) +
                                                        "\": " + obstacle.reason});
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.lines[0].toStandardError);
        if (obstacle.earlierFile) EXPECT_EQ(data.read(save.file), earlier);
        else EXPECT_FALSE(fs::exists(data.path() / save.file));
    }
    // Nothing is left beside it.
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(data.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (obstacle.earlierFile || !obstacle.reason ? std::vector<std::string>{save.file}
                                                              : std::vector<std::string>{}));
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveAgainst, ::testing::Combine(::testing::ValuesIn(kSaves), ::testing::ValuesIn(kObstacles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Where the folder can't be written, the file is written in place, truncated first: a
// write that fails part way there is told, and leaves the file cut short (no whole
// earlier file to keep).
class SaveInPlace : public ::testing::TestWithParam<Save> {};

TEST_P(SaveInPlace, AWriteFailingPartWayIsToldAndLeavesTheFileCutShort) {
    const Save& save = GetParam();
    const std::string wanted = savedBytes(save);
    TempDir data;
    data.write(save.file, "earlier save\n");
    fs::permissions(data.path(), kReadOnlyFolder);
    LogCapture log;
    ASSERT_TRUE(asOrdinaryUser([&] {
        FileSizeLimit limit(16);
        save.save();
    })) << "the permission bits could not be made to bind";
    fs::permissions(data.path(), fs::perms::owner_all);
    EXPECT_EQ(log.texts(), std::vector<std::string>{std::string("[ error ] ") + save.module + ": save(): couldn't write \"" +
                                                    data.file(save.file) + "\": File too large"});
    EXPECT_EQ(data.read(save.file), wanted.substr(0, 16));
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveInPlace, ::testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
