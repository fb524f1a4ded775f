#pragma once
// Shared by the fuzz targets: a private temporary folder per process, a log sink that
// drops every line (the lines are still formatted, so that code is covered too), and
// a check that aborts with the failed condition, which libFuzzer reports as a crash
// and saves the input for.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ofFileUtils.h"
#include "ofLog.h"

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

namespace fuzz {

class NullSink : public of::priv::LogSink {
public:
    void write(ofLogLevel, std::string_view) override {}
};

// Installs the null sink once for the whole process.
inline void silenceLog() {
    static NullSink sink;
    of::priv::setLogSink(&sink);
}

// Made on first use under the system's temporary folder, removed at a normal exit
// (a crashing run leaves it behind with the input that crashed).
inline const std::filesystem::path& tempFolder() {
    struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "meshling-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::perror("mkdtemp");
                std::abort();
            }
            path = pattern;
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        std::filesystem::path path;
    };
    static Folder folder;
    return folder.path;
}

inline void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (size) out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    FUZZ_CHECK(!out.fail());
}

// For targets that read files: every line formatted but dropped (verbose ones too, so
// that their formatting runs), and the data folder in this process's own folder.
inline void useTempDataFolder() {
    silenceLog();
    ofSetLogLevel(OF_LOG_VERBOSE);
    ofSetDataPathRoot(tempFolder().string());
}

}  // namespace fuzz
