// ofFile and ofDirectory on a real temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "ofFile.h"

namespace fs = std::filesystem;

// Each name is written as a one-byte file and opened read-only. The extension is the text after
// the last dot with its case kept, and is empty for a trailing dot or no dot. ".hidden" gives
// "hidden". path() must return exactly the path given.
TEST(FileName, ExtensionAndExistence) {
    TempDir data;
    struct Case {
        std::string name;
        std::string extension;
    } cases[] = {
        {"photo.JPG", "JPG"},   {"photo.Jpg", "Jpg"},          {"photo.pNg", "pNg"},
        {"photo.jpeg", "jpeg"}, {"photo.png.bak", "bak"},      {"name.", ""},
        {"name", ""},           {"archive.tar.gz", "gz"},      {".hidden", "hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.write(c.name, "x");
        ofFile file(data.file(c.name), ofFile::ReadOnly, true);
        EXPECT_TRUE(file.exists());
        EXPECT_EQ(file.getExtension(), c.extension);
        EXPECT_EQ(file.path(), data.file(c.name));
    }
}

// An empty path neither exists nor opens and has no extension. A missing file still reports the
// extension in its name.
TEST(FileName, EmptyAndMissingPaths) {
    TempDir data;
    ofFile empty(fs::path(), ofFile::ReadOnly, true);
    EXPECT_FALSE(empty.exists());
    EXPECT_FALSE(empty.isOpen());
    EXPECT_EQ(empty.getExtension(), "");

    ofFile missing(data.file("gone.jpg"), ofFile::ReadOnly, true);
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.getExtension(), "jpg");
    // A dangling link is an entry all the same.
    fs::create_symlink(data.file("nowhere.png"), data.file("link.png"));
    EXPECT_TRUE(ofFile(data.file("link.png"), ofFile::ReadOnly, true).exists());
}

TEST(FileOpen, ReadOnlyCreatesNothingAndOpensOnlyRegularFiles) {
    TempDir data;
    data.write("picture.png", "content");
    // A directory with a picture's extension: the name alone must not make it openable.
    fs::create_directory(data.path() / "folder.png");

    // A relative name resolves inside the data folder.
    ofFile relative("picture.png", ofFile::ReadOnly, true);
    EXPECT_EQ(fs::path(relative.path()), data.path() / "picture.png");
    EXPECT_TRUE(relative.isOpen());

    // A failed read-only open must not leave a file behind.
    ofFile missing("missing.png", ofFile::ReadOnly, true);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(fs::exists(data.path() / "missing.png"));

    ofFile folder(data.file("folder.png"), ofFile::ReadOnly, true);
    EXPECT_TRUE(folder.exists());
    EXPECT_FALSE(folder.isOpen());

    // Reference mode opens nothing and, for a missing name, creates nothing.
    ofFile reference("reference.png", ofFile::Reference, true);
    EXPECT_FALSE(reference.isOpen());
    EXPECT_FALSE(fs::exists(data.path() / "reference.png"));

    // The handle gives the file up when it goes.
    {
        ofFile scoped(data.file("picture.png"), ofFile::ReadOnly, true);
        EXPECT_TRUE(scoped.isOpen());
        scoped.close();
        EXPECT_FALSE(scoped.isOpen());
    }
}

// Relative names are created in the data folder. The calls with absolute paths pass false and true
// as the next two arguments, the true asking for missing parents as the later comment names it.
TEST(Directory, CreateAndReport) {
    TempDir data;
    LogCapture log;

    EXPECT_TRUE(ofDirectory::createDirectory("one"));
    EXPECT_TRUE(fs::is_directory(data.path() / "one"));
    EXPECT_TRUE(ofDirectory::doesDirectoryExist("one"));
    EXPECT_TRUE(ofDirectory::createDirectory("one"));  // already there: fine, silent
    EXPECT_TRUE(ofDirectory::createDirectory(data.path() / "two" / "three", false, true));
    EXPECT_TRUE(ofDirectory::doesDirectoryExist(data.path() / "two" / "three", false));
    // None of the successful calls logs anything, including re-creating "one".
    EXPECT_TRUE(log.lines.empty());

    // Without `recursive` a missing parent is an error.
    EXPECT_FALSE(ofDirectory::createDirectory("four/five"));
    // A regular file in the way.
    data.write("plain", "x");
    EXPECT_FALSE(ofDirectory::createDirectory(data.path() / "plain" / "six", false, true));
    EXPECT_FALSE(ofDirectory::doesDirectoryExist(data.path() / "plain", false));

    // The error lines quote the absolute path, even for "four/five", which was given relative.
    std::string four = (data.path() / "four/five").string();
    std::string six = (data.path() / "plain" / "six").string();
    // One line per failed call. Each ends with the system's text for a missing parent and for a
    // file standing in the path.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text,
              "[ error ] ofDirectory: createDirectory(): couldn't create directory \"" + four +
                  "\": No such file or directory");
    EXPECT_EQ(log.lines[1].text,
              "[ error ] ofDirectory: createDirectory(): couldn't create directory \"" + six +
                  "\": Not a directory");
    // The second failure is expected on standard error.
    EXPECT_TRUE(log.lines[1].toStandardError);
}
