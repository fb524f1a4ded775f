// What the libraries' link lines cannot hold. Each toolkit folder sees only the include
// folders of the libraries it links, but the system's OpenGL, GLEW, GLFW, FreeType and
// fontconfig headers lie on every include path; so the program's own sources are read
// here for includes of them, and for includes by folder path, which would go around the
// include folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(Layers, OpenGLStaysInTheGLFolder) {
    // The system headers of OpenGL and of what serves only the OpenGL renderer.
    const char* const glHeaders[] = {"GL/", "GLES", "EGL/", "KHR/", "ft2build.h", "freetype", "fontconfig/"};
    const std::string drawInstead =
        ": OpenGL, GLEW, FreeType and fontconfig belong in toolkit/gl, the OpenGL renderer, which only the app "
        "module links; everything else draws through ofBaseRenderer (toolkit/renderer/ofRenderer.h)";

    const auto sources = programSources();
    ASSERT_FALSE(sources.empty());
    bool sawGLRenderer = false;
    for (const auto& [path, name] : sources) {
        const Scan found = scan(path, name);
        for (size_t i = 0; i < found.includes.size(); ++i) {
            const Include& inc = found.includes[i];
            const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " +
                                      (inc.angled ? "<" + inc.header + ">" : "\"" + inc.header + "\"");
            if (!inc.angled) {
                if (inc.header.find('/') != std::string::npos)
                    ADD_FAILURE() << where
                                  << ": the program's headers are included by name alone, so that the include "
                                     "folders of the libraries a folder links decide what it sees";
                continue;
            }
            bool gl = false;
            for (const char* prefix : glHeaders) gl = gl || startsWith(inc.header, prefix);
            if (gl) {
                sawGLRenderer = sawGLRenderer || startsWith(inc.file, "toolkit/gl/");
                if (!startsWith(inc.file, "toolkit/gl/")) ADD_FAILURE() << where << drawInstead;
            } else if (startsWith(inc.header, "GLFW/")) {
                if (!startsWith(inc.file, "toolkit/app/"))
                    ADD_FAILURE() << where << ": GLFW belongs in toolkit/app, which makes the window";
                else if (!found.glfwIncludeNoneBefore[i])
                    ADD_FAILURE() << where
                                  << " without defining GLFW_INCLUDE_NONE before it, so GLFW brings in OpenGL's "
                                     "header"
                                  << drawInstead;
            }
        }
    }
    EXPECT_TRUE(sawGLRenderer) << "the OpenGL renderer in toolkit/gl was not found among the sources";
}

}  // namespace
