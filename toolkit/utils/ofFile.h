#pragma once
// Files and folders on disk. Relative paths resolve inside the data folder; absolute
// paths stay as they are. Nothing here throws: failures come back as false or as an
// error line in the log.

#include <filesystem>
#include <fstream>
#include <string>

class ofFile {
public:
    // Reference only names the path; ReadOnly also opens it for reading when it is a
    // regular file. Neither creates anything.
    enum Mode { Reference = 0, ReadOnly = 1 };

    ofFile() = default;
    // Opens at once in the given mode.
    explicit ofFile(const std::filesystem::path& path, Mode mode = ReadOnly, bool binary = true);
    ofFile(const ofFile&) = delete;
    ofFile& operator=(const ofFile&) = delete;
    ~ofFile() { close(); }

    // Closes any stream first; returns whether a stream is open afterwards (always
    // false for Reference).
    bool open(const std::filesystem::path& path, Mode mode = ReadOnly, bool binary = true);
    void close();
    bool isOpen() const { return stream.is_open(); }
    Mode getMode() const { return mode; }

    // True when an entry of the file system is at the path (a dangling link counts);
    // false for an empty path.
    bool exists() const;
    bool isFile() const;

    // The text after the last dot of the file name, letter case kept; empty when the
    // name has no dot or ends with one.
    std::string getExtension() const;
    // The path as resolved at open time.
    std::string path() const { return filePath.string(); }

private:
    std::filesystem::path filePath;
    Mode mode = Reference;
    std::ifstream stream;
};

class ofDirectory {
public:
    // Makes the folder (and with `recursive` its missing parents). True when the folder
    // exists afterwards; otherwise writes the error line of module "ofDirectory".
    static bool createDirectory(const std::filesystem::path& path, bool bRelativeToData = true,
                                bool recursive = false);
    static bool doesDirectoryExist(const std::filesystem::path& path, bool bRelativeToData = true);
};

namespace ofFilePath {
// ofFile::getExtension on a bare path, without opening anything.
std::string getFileExt(const std::filesystem::path& path);
}  // namespace ofFilePath
