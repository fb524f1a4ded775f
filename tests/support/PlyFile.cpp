/*
 * Parses an ASCII PLY file in stages. It checks the two fixed first lines, then reads header lines
 * up to `end_header`, taking the vertex and edge counts and counting the properties declared
 * before the edge element. It then reads exactly that many vertex lines and edge lines. Any
 * malformed line returns at once, with `ok` false and the lines read so far kept.
 */
#include "PlyFile.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Reads every value of `line` into `values`; false when it holds anything else.
template <typename T>
bool readLine(const std::string& line, std::vector<T>& values) {
    // Extraction stops either at the end of the line, which sets eof, or at a value that is not a
    // `T`, which leaves eof clear. For example, "1 2 x" fails and "1 2" succeeds. An empty line
    // succeeds with no values.
    std::istringstream words(line);
    values.clear();
    T value{};
    while (words >> value) values.push_back(value);
    return words.eof();
}
}  // namespace

Ply readPly(const std::filesystem::path& path) {
    Ply ply;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != "ply" || !std::getline(in, line) || line != "format ascii 1.0") return ply;
    size_t vertices = 0, edges = 0, vertexValues = 0;
    bool header = false, inEdges = false;  // a missing or cut file is not an empty mesh
    // The assignment in the condition records whether `end_header` was met. A file that ends
    // inside the header leaves `header` false.
    while (std::getline(in, line) && !(header = line == "end_header")) {
        std::istringstream words(line);
        std::string a, b;
        size_t n = 0;
        words >> a >> b >> n;
        if (a == "element" && b == "vertex") vertices = n;
        else if (a == "element" && b == "edge") edges = n, inEdges = true;
        else if (a == "property" && !inEdges) ++vertexValues;
    }
    // The first three values become x, y and z, so a vertex with fewer declared properties is
    // refused. Extra properties are allowed, but each line must carry all of them.
    if (!header || (vertices > 0 && vertexValues < 3)) return ply;
    std::vector<float> vertex;
    for (size_t i = 0; i < vertices && std::getline(in, line); ++i) {
        if (!readLine(line, vertex) || vertex.size() != vertexValues) return ply;
        ply.vertices.push_back({vertex[0], vertex[1], vertex[2]});
    }
    std::vector<long> edge;
    for (size_t i = 0; i < edges && std::getline(in, line); ++i) {
        if (!readLine(line, edge) || edge.size() != 2) return ply;
        for (long end : edge)
            if (end < 0 || size_t(end) >= vertices) return ply;
        ply.edges.emplace_back(int(edge[0]), int(edge[1]));
    }
    // The read loops also stop when the file runs out, so the counts are compared here. `peek` at
    // end of file rejects trailing lines.
    ply.ok = ply.vertices.size() == vertices && ply.edges.size() == edges && in.peek() == std::char_traits<char>::eof();
    return ply;
}

float edgeLength(const Ply& ply, size_t e) {
    const auto& p = ply.vertices[size_t(ply.edges[e].first)];
    const auto& q = ply.vertices[size_t(ply.edges[e].second)];
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}
