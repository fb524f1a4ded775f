/*
 * Finds the data folder beside the executable, lets callers point it elsewhere and resolves
 * relative names against it through one lazily built root string. FileReplacement writes through a
 * temporary file beside the target, and commit() renames that file over the target. Otherwise it
 * writes in place, and its destructor unlinks any temporary file that was never committed.
 */
#include "ofFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "ofLog.h"

namespace fs = std::filesystem;

namespace {
std::string defaultDataRoot() { return (of::priv::executableFolder() / "data").string() + "/"; }

std::string& dataRoot() {
    static std::string root = defaultDataRoot();
    return root;
}
}  // namespace

namespace of::priv {
fs::path executableFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe can't be read, the working directory serves as the executable's folder.
    if (error) return fs::current_path(error);
    return self.parent_path();
}

FileReplacement::FileReplacement(const fs::path& path) : target(path) {
    struct stat existing {};
    // lstat rather than stat, so a link is judged by itself and is then written in place rather
    // than replaced by a regular file.
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    auto inPlace = [&] {
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) refused = errno;
    };
    if (exists && !S_ISREG(existing.st_mode)) {
        inPlace();
        return;
    }
    if (exists) {
        // A file the user made read-only stays as it is: a rename would replace it anyway.
        int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) {
            refused = errno;
            return;
        }
        ::close(probe);
    }
    fs::path folder = target.parent_path();
    // For target "cfg/settings.xml" the pattern is "cfg/.settings.xml.XXXXXX", a hidden name in
    // the same folder, so the rename stays on one file system.
    std::string pattern = ((folder.empty() ? fs::path(".") : folder) / ("." + target.filename().string() + ".XXXXXX")).string();
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        inPlace();
        return;
    }
    temporary = pattern;
    // The replacement keeps the earlier file's permissions and owner; a new file gets
    // what an ordinary create would give it.
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Only root may give a file away; the file stays the writer's own.
        }
    } else {
        // The umask can only be read by setting it, so it is set to 0 and at once put back.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

FileReplacement::~FileReplacement() {
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
}

void FileReplacement::reportFailure(const char* module, int error) const {
    ofLogError(module) << "save(): couldn't write \"" << target.string() << "\": " << std::strerror(error);
}

int FileReplacement::commit(int writeError) {
    int result = writeError;
    if (fd >= 0) {
        if (::close(fd) != 0 && result == 0) result = errno;
        fd = -1;
    }
    if (temporary.empty()) return result;
    // A write or close error skips the rename; in either case a leftover temporary file is
    // unlinked and the name cleared, so the destructor doesn't unlink it again.
    if (result == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) result = errno;
    if (result != 0) ::unlink(temporary.c_str());
    temporary.clear();
    return result;
}
}  // namespace of::priv

void ofSetDataPathRoot(const std::string& root) {
    std::string r = root;
    // "/tmp/t" becomes "/tmp/t/"; an empty root stays empty, so names then resolve against the
    // working directory.
    if (!r.empty() && r.back() != '/') r.push_back('/');
    dataRoot() = r;
}

std::string ofGetDataPathRoot() { return dataRoot(); }

void of::priv::resetDataPathRoot() { dataRoot() = defaultDataRoot(); }

std::string ofToDataPath(const std::string& path) {
    if (fs::path(path).is_absolute()) return path;
    return (fs::path(dataRoot()) / path).string();
}
