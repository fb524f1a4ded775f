#include "ofFileUtils.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string& dataRoot() {
    static std::string root = (of::priv::executableFolder() / "data").string() + "/";
    return root;
}
}  // namespace

namespace of::priv {
fs::path executableFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path(error);
    return self.parent_path();
}
}  // namespace of::priv

void ofSetDataPathRoot(const std::string& root) {
    std::string r = root;
    if (!r.empty() && r.back() != '/') r.push_back('/');
    dataRoot() = r;
}

std::string ofGetDataPathRoot() { return dataRoot(); }

std::string ofToDataPath(const std::string& path, bool makeAbsolute) {
    fs::path p(path);
    if (p.is_absolute()) return path;
    fs::path resolved = fs::path(dataRoot()) / p;
    if (makeAbsolute) {
        std::error_code error;
        fs::path absolute = fs::absolute(resolved, error);
        if (!error) return absolute.lexically_normal().string();
    }
    return resolved.string();
}
