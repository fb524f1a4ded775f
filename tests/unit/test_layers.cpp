// What the libraries' link lines cannot hold. Each toolkit folder sees only the include
// folders of the libraries it links, but the system's OpenGL, GLEW, GLFW and fontconfig
// headers lie in /usr/include, on every include path, and a path such as
// <../gl/ofGLRenderer.h> reaches any folder from the one beside it; so the program's own
// sources are read here for includes of the OpenGL renderer and of those system headers,
// however they are spelled, and for includes of the program's own headers by anything but
// their name in quotes, which would go around the include folders.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string file;  // from the source folder, with '/'
    int line;
    std::string header;
    bool angled;
};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string trimmedLeft(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// The `#include <...>` and `#include "..."` lines of a file, in order; also whether
// GLFW_INCLUDE_NONE is defined before each.
struct Scan {
    std::vector<Include> includes;
    std::vector<bool> glfwIncludeNoneBefore;
};

Scan scan(const fs::path& path, const std::string& name) {
    Scan result;
    std::ifstream in(path);
    std::string text;
    bool includeNone = false;
    for (int line = 1; std::getline(in, text); ++line) {
        std::string s = trimmedLeft(text);
        if (!startsWith(s, "#")) continue;
        s = trimmedLeft(s.substr(1));
        if (startsWith(s, "define")) {
            if (trimmedLeft(s.substr(6)).rfind("GLFW_INCLUDE_NONE", 0) == 0) includeNone = true;
            continue;
        }
        if (!startsWith(s, "include")) continue;
        s = trimmedLeft(s.substr(7));
        if (s.empty() || (s[0] != '<' && s[0] != '"')) continue;
        const size_t end = s.find(s[0] == '<' ? '>' : '"', 1);
        if (end == std::string::npos) continue;
        result.includes.push_back({name, line, s.substr(1, end - 1), s[0] == '<'});
        result.glfwIncludeNoneBefore.push_back(includeNone);
    }
    return result;
}

// The program's sources: the toolkit, the panel and the application. The tests and the
// benchmarks may reach OpenGL and GLFW themselves, to read frames back or to time a bare
// window.
std::vector<std::pair<fs::path, std::string>> programSources() {
    const fs::path root(MESHLING_SOURCE_DIR);
    std::vector<std::pair<fs::path, std::string>> sources;
    for (const char* folder : {"toolkit", "gui", "src"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            sources.emplace_back(entry.path(), entry.path().lexically_relative(root).generic_string());
        }
    }
    return sources;
}

std::string lowered(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The folders and the file name of an included path, lowered: the test does not depend on
// how a file system folds case.
std::vector<std::string> loweredParts(const std::string& header) {
    std::vector<std::string> parts(1);
    for (char c : lowered(header)) {
        if (c == '/' || c == '\\') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// Whether a header, by any folder path, is one of the system's OpenGL (GL, GLES, EGL,
// KHR), GLEW, FreeType or fontconfig headers.
bool isGLSystemHeader(const std::vector<std::string>& parts) {
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& folder = parts[i];
        if (folder == "gl" || startsWith(folder, "gles") || folder == "egl" || folder == "khr" ||
            startsWith(folder, "freetype") || folder == "fontconfig")
            return true;
    }
    for (const char* name : {"gl.h", "glew.h", "glext.h", "glu.h", "glx.h", "glxew.h", "glxext.h", "glcorearb.h",
                             "ft2build.h", "fontconfig.h"})
        if (parts.back() == name) return true;
    return false;
}

// The lowered names of the files in a folder of the program.
std::set<std::string> fileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.insert(lowered(entry.path().filename().string()));
    return names;
}

TEST(Layers, OpenGLStaysInTheGLFolder) {
    const std::string drawInstead =
        ": OpenGL, GLEW, FreeType and fontconfig belong in toolkit/gl, the OpenGL renderer, which only the app "
        "module links; everything else draws through ofBaseRenderer (toolkit/renderer/ofRenderer.h)";
    const std::string byName =
        ": the program's headers are included in quotes by name alone, so that the include folders of the "
        "libraries a folder links decide what it sees";

    const auto sources = programSources();
    ASSERT_FALSE(sources.empty());
    // The OpenGL renderer's own files, which only it and app, which makes the window and its
    // renderer, may include.
    const std::set<std::string> backend = fileNames(fs::path(MESHLING_SOURCE_DIR) / "toolkit" / "gl");
    ASSERT_FALSE(backend.empty());
    std::set<std::string> programHeaders;
    for (const auto& source : sources) programHeaders.insert(lowered(source.first.filename().string()));

    bool sawGLRenderer = false, sawBackendFromApp = false;
    for (const auto& [path, name] : sources) {
        const bool inGL = startsWith(name, "toolkit/gl/"), inApp = startsWith(name, "toolkit/app/");
        const Scan found = scan(path, name);
        for (size_t i = 0; i < found.includes.size(); ++i) {
            const Include& inc = found.includes[i];
            const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " +
                                      (inc.angled ? "<" + inc.header + ">" : "\"" + inc.header + "\"");
            const std::vector<std::string> parts = loweredParts(inc.header);
            if (backend.count(parts.back())) {
                sawBackendFromApp = sawBackendFromApp || inApp;
                if (!inGL && !inApp) {
                    ADD_FAILURE() << where
                                  << ": the OpenGL renderer is seen only by app, which makes the window and its "
                                     "renderer; everything else draws through ofBaseRenderer "
                                     "(toolkit/renderer/ofRenderer.h)";
                    continue;
                }
            } else if (isGLSystemHeader(parts)) {
                sawGLRenderer = sawGLRenderer || inGL;
                if (!inGL) ADD_FAILURE() << where << drawInstead;
                continue;
            } else if (parts.size() > 1 && parts[parts.size() - 2] == "glfw") {
                if (!inApp)
                    ADD_FAILURE() << where << ": GLFW belongs in toolkit/app, which makes the window";
                else if (!found.glfwIncludeNoneBefore[i])
                    ADD_FAILURE() << where
                                  << " without defining GLFW_INCLUDE_NONE before it, so GLFW brings in OpenGL's "
                                     "header"
                                  << drawInstead;
                continue;
            }
            if (parts.size() > 1 && !inc.angled) ADD_FAILURE() << where << byName;
            else if (inc.angled && programHeaders.count(parts.back())) ADD_FAILURE() << where << byName;
        }
    }
    EXPECT_TRUE(sawGLRenderer) << "the OpenGL renderer in toolkit/gl was not found among the sources";
    EXPECT_TRUE(sawBackendFromApp) << "no include of the OpenGL renderer by the app module was found";
}

}  // namespace
