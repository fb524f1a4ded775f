#pragma once
// The data folder and file access. Relative names resolve inside the data folder,
// which is the folder "data" beside the executable unless set otherwise.

#include <filesystem>
#include <string>

// The path of a name inside the data folder; absolute paths pass unchanged.
std::string ofToDataPath(const std::string& path);
// Points the data folder elsewhere (tests use a temporary folder).
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();

namespace of::priv {
// The folder "data" beside the executable, as at start.
void resetDataPathRoot();
// The folder holding the running executable.
std::filesystem::path executableFolder();

// Replaces a file whole or not at all: the bytes go to a temporary file beside it, which
// commit() renames over it, so a write that fails part way (a full disk) leaves an earlier
// file as it was. A file that can't be opened for writing (read-only) is not replaced.
// Where no temporary file can be made beside it (a folder without write permission) or
// the name is no regular file (a link, a device), the file is written in place: it is
// truncated first, so a write that fails part way there leaves it cut short.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where to write; -1 when the file can't be written at all, with the system's error
    // number in openError().
    int descriptor() const { return fd; }
    int openError() const { return refused; }
    // The one error line for a save that left the file unwritten, as "module: save():
    // couldn't write "<path>": <the system's reason>".
    void reportFailure(const char* module, int error) const;
    // Closes, then renames the temporary file over the target; 0 on success, else the
    // system's error number. `writeError` is the caller's own write failure, if any: the
    // temporary file is then removed and that error returned.
    int commit(int writeError = 0);

private:
    std::filesystem::path target;
    std::filesystem::path temporary;
    int fd = -1;
    int refused = 0;
};
}  // namespace of::priv
