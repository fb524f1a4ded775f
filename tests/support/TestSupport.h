#pragma once
// Helpers shared by the tests: captured console lines and a temporary data folder.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ofLog.h"

// Captures every console line while it lives (the line without its line feed), and
// whether it would have gone to standard error.
class LogCapture : public of::priv::LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    void write(ofLogLevel level, std::string_view line) override;

    struct Line {
        ofLogLevel level;
        std::string text;
        bool toStandardError;
    };
    std::vector<Line> lines;
    // The texts alone, in order.
    std::vector<std::string> texts() const;
    // The texts that contain `part`.
    std::vector<std::string> matching(const std::string& part) const;
    void clear() { lines.clear(); }

private:
    ofLogLevel savedLevel;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
// With `asDataFolder` it is the data folder while it lives.
class TempDir {
public:
    explicit TempDir(bool asDataFolder = true);
    ~TempDir();
    const std::filesystem::path& path() const { return dir; }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path dir;
    std::string savedRoot;
    bool isDataFolder;
};

std::string readFile(const std::filesystem::path& path);

// A file of the picture fuzz target's seeds (tests/fuzz/corpus/fuzz_image_load), less
// its first byte, which only picks the name the target loads it under.
std::string imageSeed(const std::string& seed);

// Runs `work` on a thread of its own where the files' permission bits bind as they do
// for an ordinary user, and for any program started there: a process of root's drops
// on that thread the two capabilities that pass them by (CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH), from its bounding set too, so that a program it starts has
// neither. False, with nothing run, when they could not be made to bind.
bool asOrdinaryUser(const std::function<void()>& work);

// Files of this process may not grow past `bytes` while it lives: a write beyond fails
// part way with EFBIG (SIGXFSZ is ignored meanwhile), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long savedLimit = 0;
    void (*previousHandler)(int) = nullptr;
};
