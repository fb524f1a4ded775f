#pragma once
// Helpers shared by the tests: captured console lines and a temporary data folder.

#include <filesystem>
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
