#pragma once
// The data folder and file access. Relative names resolve inside the data folder,
// which is the folder "data" beside the executable unless set otherwise.

#include <filesystem>
#include <string>

// The path of a name inside the data folder; absolute paths pass unchanged.
std::string ofToDataPath(const std::string& path, bool makeAbsolute = false);
// Points the data folder elsewhere (tests use a temporary folder).
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();

namespace of::priv {
// The folder holding the running executable.
std::filesystem::path executableFolder();
}  // namespace of::priv
