// The PLY writer, byte for byte, and how it treats the data folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <locale>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// When clang builds with AddressSanitizer, the leak checker also runs, so this flag lets the
// locale helper below quiet it.
#define MESHLING_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC reports AddressSanitizer through this macro rather than through __has_feature, and it sets
// the same flag.
#define MESHLING_LEAK_CHECKS 1
#endif
#ifdef MESHLING_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

#include "TestSupport.h"
#include "ofFileUtils.h"
#include "ofMesh.h"

namespace fs = std::filesystem;

namespace {

// The colour the mesh builder stores for an 8-bit pixel.
ofFloatColor pixel(int r, int g, int b, int a = 255) { return ofFloatColor(r / 255.f, g / 255.f, b / 255.f, a / 255.f); }

// Colours and indices are added exactly as given, with no padding to the vertex count. The golden
// cases expect an empty colour list to leave the colour properties out of the header, and an empty
// index list to leave the edge element out.
ofMesh linesMesh(const std::vector<ofVec3f>& vertices, const std::vector<ofFloatColor>& colors = {},
                 const std::vector<ofIndexType>& indices = {}) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    for (auto& v : vertices) mesh.addVertex(v);
    for (auto& c : colors) mesh.addColor(c);
    for (auto i : indices) mesh.addIndex(i);
    return mesh;
}

// All four channels are declared, so alpha is written even for colours built by pixel() with its
// default alpha of 255.
const std::string colourHeader =
    "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n";
const std::string xyzHeader = "property float x\nproperty float y\nproperty float z\n";

// Each case pairs a name, used by SCOPED_TRACE, with a mesh factory and the exact file content
// expected.
struct GoldenCase {
    const char* name;
    // This is a factory rather than a stored mesh, so each call to expectGoldenBytes builds fresh
    // meshes, and the two locale tests run the same cases.
    std::function<ofMesh()> make;
    std::string bytes;
};

std::vector<GoldenCase> goldenCases() {
    return {
        {"empty mesh, triangles mode", [] { return ofMesh(); }, "ply\nformat ascii 1.0\nend_header\n"},
        {"empty mesh, lines mode", [] { return linesMesh({}); }, "ply\nformat ascii 1.0\nend_header\n"},
        {"preview: vertices and colours, no index",
         [] {
             // 123.4567 is expected as 123.457 (six significant digits), and pixel(1, 2, 3, 4)
             // keeps its alpha of 4 instead of 255.
             return linesMesh({{5, 10, 123.4567f}, {995, 0, 12.5f}, {0, 995, 401.51634f}, {20, 15, 0}},
                              {pixel(255, 128, 0), pixel(0, 0, 0), pixel(1, 2, 3, 4), pixel(254, 255, 127)});
         },
         "ply\nformat ascii 1.0\nelement vertex 4\n" + xyzHeader + colourHeader +
             "end_header\n"
             "5 10 123.457 255 128 0 255\n"
             "995 0 12.5 0 0 0 255\n"
             "0 995 401.516 1 2 3 4\n"
             "20 15 0 254 255 127 255\n"},
        {"full build: index pairs as edges",
         [] {
             // Twelve indices make six edges, "element edge 6", each pair written on its own line
             // after the vertex lines.
             return linesMesh({{0, 0, 1}, {5, 0, 2}, {0, 5, 3}, {5, 5, 4}},
                              {pixel(10, 20, 30), pixel(40, 50, 60), pixel(70, 80, 90), pixel(100, 110, 120)},
                              {0, 1, 0, 2, 0, 3, 1, 2, 1, 3, 2, 3});
         },
         "ply\nformat ascii 1.0\nelement vertex 4\n" + xyzHeader + colourHeader +
             "element edge 6\nproperty int vertex1\nproperty int vertex2\n"
             "end_header\n"
             "0 0 1 10 20 30 255\n"
             "5 0 2 40 50 60 255\n"
             "0 5 3 70 80 90 255\n"
             "5 5 4 100 110 120 255\n"
             "0 1\n0 2\n0 3\n1 2\n1 3\n2 3\n"},
        {"odd vertex count, one pair",
         [] {
             // Only the index pairs decide the edges, so three vertices with the single pair {0,
             // 2} give one edge line, "0 2".
             return linesMesh({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, {pixel(1, 1, 1), pixel(2, 2, 2), pixel(3, 3, 3)},
                              {0, 2});
         },
         "ply\nformat ascii 1.0\nelement vertex 3\n" + xyzHeader + colourHeader +
             "element edge 1\nproperty int vertex1\nproperty int vertex2\n"
             "end_header\n"
             "0 0 0 1 1 1 255\n5 0 0 2 2 2 255\n10 0 0 3 3 3 255\n"
             "0 2\n"},
        {"odd index count: the last index has no partner",
         [] { return linesMesh({{0, 0, 0}, {1, 0, 0}}, {}, {0, 1, 1}); },
         "ply\nformat ascii 1.0\nelement vertex 2\n" + xyzHeader +
             "element edge 1\nproperty int vertex1\nproperty int vertex2\n"
             "end_header\n"
             "0 0 0\n1 0 0\n0 1\n"},
        {"a single index makes no edge element",
         [] { return linesMesh({{0, 0, 0}}, {}, {0}); },
         "ply\nformat ascii 1.0\nelement vertex 1\n" + xyzHeader + "end_header\n0 0 0\n"},
        {"colour channels clamped, times 255, truncated",
         [] {
             ofFloatColor c;
             c.r = 0.5f;    // 127.5 -> 127
             c.g = 1.5f;    // clamps to 255
             c.b = -0.25f;  // clamps to 0
             c.a = 0.999f;  // 254.745 -> 254
             return linesMesh({{0, 0, 0}}, {c});
         },
         "ply\nformat ascii 1.0\nelement vertex 1\n" + xyzHeader + colourHeader +
             "end_header\n0 0 0 127 255 0 254\n"},
        {"coordinate forms: six significant digits, general notation",
         [] {
             // These follow %g with six significant digits: 999999.5f rounds up to 1e+06, 1234567
             // becomes 1.23457e+06, and 1e-5 prints as 1e-05.
             return linesMesh({{995, 12.5f, 401.51634f},
                               {123.4567f, 1e-5f, 1e7f},
                               {-0.0001f, 123456.f, 999999.5f},
                               {-2.5f, 0.33333334f, 1234567.f}});
         },
         "ply\nformat ascii 1.0\nelement vertex 4\n" + xyzHeader +
             "end_header\n"
             "995 12.5 401.516\n"
             "123.457 1e-05 1e+07\n"
             "-0.0001 123456 1e+06\n"
             "-2.5 0.333333 1.23457e+06\n"},
    };
}

// The relative name "mesh.ply" is expected to land in data's folder, because the check reads it
// back from there. Each case overwrites the file left by the one before.
void expectGoldenBytes(const TempDir& data) {
    for (const auto& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        // The false argument asks for the ASCII form; the binary form is tested on its own below.
        c.make().save("mesh.ply", false);
        EXPECT_EQ(data.read("mesh.ply"), c.bytes);
    }
}

// A locale whose decimal separator is a comma: the installed one, or one compiled
// into a private folder when the system has none.
bool useCommaLocale(const fs::path& scratch) {
#ifdef MESHLING_LEAK_CHECKS
    // glibc keeps the LOCPATH list it reads for good; that is not ours to report.
    __lsan::ScopedDisabler glibcKeepsItsLocalePath;
#endif
    // A German locale writes 12.5 as "12,5", which is the case the writer must not follow.
    const char* name = "de_DE.UTF-8";
    // setlocale returns null when the locale is not installed; only then is it compiled into
    // scratch.
    if (!std::setlocale(LC_ALL, name)) {
        // localedef's output is discarded so that a failed attempt leaves nothing in the test log.
        std::string command = "localedef -i de_DE -f UTF-8 '" + (scratch / name).string() + "' >/dev/null 2>&1";
        // A non-zero exit status is tolerated as long as the compiled locale exists in scratch.
        if (std::system(command.c_str()) != 0 && !fs::exists(scratch / name)) return false;
        // LOCPATH points glibc at scratch, so the next setlocale can find the compiled locale
        // there.
        setenv("LOCPATH", scratch.c_str(), 1);
        if (!std::setlocale(LC_ALL, name)) return false;
    }
    // A named std::locale made global also sets the C locale, so both printf and iostreams use the
    // comma from here on.
    std::locale::global(std::locale(name));
    char probe[16];
    // This probe confirms that formatting really changed; without it, the test could pass under a
    // locale that still writes a point.
    std::snprintf(probe, sizeof probe, "%g", 12.5);
    return std::strcmp(probe, "12,5") == 0;
}

// LOCPATH is cleared as well as both locales, so later tests in the process do not look up locales
// in this test's scratch folder.
void restoreClassicLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace

// Besides the bytes, a good save must write nothing to the log.
TEST(PlyWriter, GoldenBytes) {
    TempDir data;
    LogCapture log;
    expectGoldenBytes(data);
    EXPECT_TRUE(log.lines.empty());
}

TEST(PlyWriter, SameBytesUnderCommaLocale) {
    TempDir data;
    TempDir scratch(false);
    // setlocale may already have changed before a failure, so the classic locale is restored
    // before skipping.
    if (!useCommaLocale(scratch.path())) {
        restoreClassicLocale();
        GTEST_SKIP() << "no locale with a comma decimal separator could be set up";
    }
    // The expected bytes are the same as in the classic locale: points, never commas, in the
    // numbers.
    expectGoldenBytes(data);
    // The EXPECT checks above do not return early, so this restore runs even when a case fails.
    restoreClassicLocale();
}

TEST(PlyWriter, EachSaveReplacesTheFileWhole) {
    TempDir data;
    ofMesh big = linesMesh({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {pixel(1, 2, 3), pixel(4, 5, 6), pixel(7, 8, 9)},
                           {0, 1, 1, 2});
    // This file has three vertex lines and two edges, far longer than the empty mesh's header.
    big.save("mesh.ply", false);
    ofMesh().save("mesh.ply", false);
    // Only the three header lines remain, so the second save replaced the file rather than writing
    // over its start and leaving the old tail behind.
    EXPECT_EQ(data.read("mesh.ply"), "ply\nformat ascii 1.0\nend_header\n");
}

TEST(PlyWriter, AbsolutePathIsTakenAsGiven) {
    TempDir data;
    TempDir elsewhere(false);
    // An absolute path is expected to be used as given, not joined onto the data folder.
    ofMesh().save(elsewhere.file("out.ply"), false);
    EXPECT_EQ(elsewhere.read("out.ply"), "ply\nformat ascii 1.0\nend_header\n");
    EXPECT_FALSE(fs::exists(data.path() / "out.ply"));
}

TEST(PlyWriter, LargeMeshCrossesBufferBoundaries) {
    // Enough lines to fill the write buffer several times over.
    TempDir data;
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    const int count = 300000;
    for (int i = 0; i < count; ++i) {
        // x is (i % 200) * 5 and y is (i / 200 % 200) * 5, so i = 39999 gives 199 * 5 = 995 for
        // both.
        mesh.addVertex({float(i % 200) * 5, float(i / 200 % 200) * 5, 401.51634f});
        mesh.addColor(pixel(i % 256, 255 - i % 256, 7));
        // Each vertex i is paired with count - 1 - i, which gives 300000 edges, as many as
        // vertices.
        mesh.addIndex(i);
        mesh.addIndex(count - 1 - i);
    }
    mesh.save("mesh.ply", false);
    std::string bytes = data.read("mesh.ply");
    size_t lines = 0;
    for (char ch : bytes) lines += ch == '\n';
    // The header has 14 lines: ply, format, element vertex, three xyz, four colour, element edge,
    // two edge properties and end_header. After it comes one line per vertex and one per edge.
    EXPECT_EQ(lines, 14u + count + count);
    EXPECT_NE(bytes.find("\nend_header\n0 0 401.516 0 255 7 255\n"), std::string::npos);
    // For i = 39999, 39999 % 256 = 63, so this vertex line is expected to read "995 995 401.516 63
    // 192 7 255".
    EXPECT_NE(bytes.find("\n995 995 401.516 " + std::to_string(39999 % 256) + " " +
                         std::to_string(255 - 39999 % 256) + " 7 255\n"),
              std::string::npos);
    // The last two loop steps add the pairs 299998, 1 and 299999, 0.
    const std::string tail = "\n299998 1\n299999 0\n";
    // This must be an ASSERT: if the file were shorter than the tail, substr would get a start
    // past the end and throw.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(PlyWriter, BinaryFormIsRefusedAndTheFileLeftAsItWas) {
    TempDir data;
    data.write("mesh.ply", "earlier save");
    LogCapture log;
    // The true argument asks for binary PLY. The file written before this must survive, with one
    // error line naming its full path.
    linesMesh({{1, 2, 3}}, {pixel(4, 5, 6)}, {0, 0}).save("mesh.ply", true);
    EXPECT_EQ(data.read("mesh.ply"), "earlier save");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "[ error ] ofMesh: save(): binary PLY is not written, \"" + data.file("mesh.ply") +
                                     "\" is left as it was");
    EXPECT_TRUE(log.lines[0].toStandardError);
}

TEST(PlyWriterFolder, MissingDataFolderIsCreatedWithItsParents) {
    TempDir root;
    fs::path nested = root.path() / "a" / "b" / "data";
    // Neither a nor b exists, so the save must create every level of the folder, and must do so
    // without logging.
    ofSetDataPathRoot(nested.string());
    LogCapture log;
    ofMesh().save("mesh.ply", false);
    EXPECT_EQ(readFile(nested / "mesh.ply"), "ply\nformat ascii 1.0\nend_header\n");
    EXPECT_TRUE(log.lines.empty());
}

TEST(PlyWriterFolder, FolderThatCannotBeMadeIsReportedAndNothingWritten) {
    TempDir root;
    // A regular file stands where a parent folder is needed, so the folder under it fails with
    // ENOTDIR, "Not a directory".
    root.write("plain", "not a folder");
    fs::path data = root.path() / "plain" / "data";
    ofSetDataPathRoot(data.string());
    LogCapture log;
    ofMesh().save("mesh.ply", false);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "[ error ] ofDirectory: createDirectory(): couldn't create directory \"" +
                                     data.string() + "\": Not a directory");
    EXPECT_TRUE(log.lines[0].toStandardError);
    // The obstructing file is checked to be unchanged.
    EXPECT_EQ(root.read("plain"), "not a folder");
}

// Read-only files and folders: test_save_failures.cpp.
TEST(PlyWriterFolder, UnopenableNameIsLeftUntouchedAndReported) {
    // A folder where the file should be can't be opened for writing, even by root.
    TempDir data;
    // A directory takes the file's name, and the file inside it checks that the save neither
    // removes nor empties the directory.
    fs::create_directory(data.path() / "mesh.ply");
    data.write("mesh.ply/inside", "kept");
    LogCapture log;
    linesMesh({{1, 2, 3}}).save("mesh.ply", false);
    EXPECT_TRUE(fs::is_directory(data.path() / "mesh.ply"));
    EXPECT_EQ(data.read("mesh.ply/inside"), "kept");
    // log.texts() compares the whole log, so there must be exactly this one line.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"[ error ] ofMesh: save(): couldn't write \"" +
                                                    data.file("mesh.ply") + "\": Is a directory"});
}

namespace {

// A thousand vertex lines come to several kilobytes, more than the 4096-byte limit used below.
ofMesh severalKilobytes() {
    std::vector<ofVec3f> vertices;
    for (int i = 0; i < 1000; ++i) vertices.emplace_back(float(i), float(2 * i), 0.5f);
    return linesMesh(vertices);
}

}  // namespace

TEST(PlyWriterFolder, FailedWriteKeepsTheEarlierSaveWholeAndIsReported) {
    TempDir data;
    data.write("mesh.ply", "earlier save\n");
    // These unusual mode bits let the end of the test see whether a replacing save keeps the mode.
    fs::permissions(data.path() / "mesh.ply", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    LogCapture log;
    {
        // The limit is scoped to this block, so the later save at 309 runs without it.
        FileSizeLimit limit(4096);
        severalKilobytes().save("mesh.ply", false);
    }
    EXPECT_EQ(data.read("mesh.ply"), "earlier save\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text,
              "[ error ] ofMesh: save(): couldn't write \"" + data.file("mesh.ply") + "\": File too large");
    EXPECT_TRUE(log.lines[0].toStandardError);
    // Nothing is left beside it, and a save that fits replaces it with its mode kept.
    EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1);
    linesMesh({{1, 2, 3}}).save("mesh.ply", false);
    EXPECT_EQ(data.read("mesh.ply"), "ply\nformat ascii 1.0\nelement vertex 1\n" + xyzHeader + "end_header\n1 2 3\n");
    // The replacing save is expected to carry over the earlier file's mode bits.
    EXPECT_EQ(fs::status(data.path() / "mesh.ply").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(PlyWriterFolder, NameThatIsALinkIsWrittenThroughAndAFailureReported) {
    TempDir data;
    // Every write to /dev/full fails with ENOSPC, so the save must report "No space left on
    // device".
    fs::create_symlink("/dev/full", data.path() / "mesh.ply");
    LogCapture log;
    linesMesh({{1, 2, 3}}).save("mesh.ply", false);
    // The link is written through and must still be a link afterwards, not replaced by a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(data.path() / "mesh.ply"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text,
              "[ error ] ofMesh: save(): couldn't write \"" + data.file("mesh.ply") + "\": No space left on device");
}
