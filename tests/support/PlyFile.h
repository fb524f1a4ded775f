#pragma once
// A saved mesh read back from its text: the PLY header's element counts and the vertex
// and edge lines that follow it.

#include <array>
#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

struct Ply {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::pair<int, int>> edges;
    // The file is whole: an ASCII PLY header whose vertex and edge counts are the numbers
    // of lines after it, each line holding the values its element declares (the edges'
    // naming vertices of the file), and nothing after the last.
    bool ok = false;
};

Ply readPly(const std::filesystem::path& path);
// The length of edge `e`.
float edgeLength(const Ply& ply, size_t e);
