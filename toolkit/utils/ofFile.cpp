#include "ofFile.h"

#include <system_error>

#include "ofFileUtils.h"
#include "ofLog.h"

namespace fs = std::filesystem;

namespace {

fs::path resolve(const fs::path& path, bool relativeToData = true) {
    if (path.empty() || !relativeToData) return path;
    return fs::path(ofToDataPath(path.string()));
}

// Splits at the last dot of the last component; npos when there is none.
std::string::size_type lastDot(const std::string& name) { return name.find_last_of('.'); }

}  // namespace

ofFile::ofFile(const fs::path& path, Mode openMode, bool binary) { open(path, openMode, binary); }

bool ofFile::open(const fs::path& path, Mode openMode, bool binary) {
    close();
    filePath = resolve(path);
    mode = openMode;
    if (filePath.empty()) return false;

    // Opening a folder or a device for reading would succeed on some systems and mislead
    // the caller; only a regular file is read.
    if (mode != ReadOnly || !isFile()) return false;
    stream.open(filePath, binary ? std::ios::binary : std::ios::openmode{});
    return stream.is_open();
}

void ofFile::close() {
    if (stream.is_open()) stream.close();
    stream.clear();
}

bool ofFile::exists() const {
    if (filePath.empty()) return false;
    std::error_code error;
    return fs::exists(fs::symlink_status(filePath, error));
}

bool ofFile::isFile() const {
    std::error_code error;
    return !filePath.empty() && fs::is_regular_file(filePath, error);
}

std::string ofFile::getExtension() const { return ofFilePath::getFileExt(filePath); }

bool ofDirectory::createDirectory(const fs::path& path, bool bRelativeToData, bool recursive) {
    fs::path folder = resolve(path, bRelativeToData);
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    error.clear();
    if (recursive) fs::create_directories(folder, error);
    else fs::create_directory(folder, error);
    // create_directories reports no error for an existing non-folder on some library
    // versions; the folder has to be there for the call to count as done.
    if (!error && !fs::is_directory(folder)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        ofLogError("ofDirectory") << "createDirectory(): couldn't create directory \"" << folder.string()
                                  << "\": " << error.message();
        return false;
    }
    return true;
}

bool ofDirectory::doesDirectoryExist(const fs::path& path, bool bRelativeToData) {
    fs::path folder = resolve(path, bRelativeToData);
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder, error);
}

namespace ofFilePath {

std::string getFileExt(const fs::path& path) {
    std::string name = path.filename().string();
    auto dot = lastDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace ofFilePath
