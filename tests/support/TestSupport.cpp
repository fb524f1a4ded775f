#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ofFileUtils.h"

LogCapture::LogCapture() : savedLevel(ofGetLogLevel()) { of::priv::setLogSink(this); }

LogCapture::~LogCapture() {
    of::priv::setLogSink(nullptr);
    ofSetLogLevel(savedLevel);
}

void LogCapture::write(ofLogLevel level, std::string_view line) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back({level, text, level >= OF_LOG_ERROR});
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::matching(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
}

TempDir::TempDir(bool asDataFolder) : isDataFolder(asDataFolder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "meshling-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    if (isDataFolder) {
        savedRoot = ofGetDataPathRoot();
        ofSetDataPathRoot(dir.string());
    }
}

TempDir::~TempDir() {
    if (isDataFolder) ofSetDataPathRoot(savedRoot);
    std::error_code error;
    // Permissions a test took away must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, error))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(dir, error);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
}

std::string TempDir::read(const std::string& name) const { return readFile(dir / name); }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string imageSeed(const std::string& seed) {
    return readFile(std::string(MESHLING_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_image_load/" + seed).substr(1);
}
