// The saved mesh read back by an independent reader of line sets (Open3D, from Debian's
// python3-open3d): the same vertices and the same segments as the mesh in memory.
#include <gtest/gtest.h>

#include <sstream>

#include "AppHarness.h"
#include "ProgramRun.h"

namespace {

TEST(PlyReadBack, Open3dReadsTheSegmentsOfAFullBuild) {
    if (runCommand("/usr/bin/python3 -c 'import open3d' 2>&1 && echo ok").find("ok") == std::string::npos)
        GTEST_SKIP() << "python3-open3d is not installed";
    LogCapture quiet;
    AppHarness harness;
    harness.frame();  // the first full build, at 15
    ofApp& app = harness.app();
    ofKeyEventArgs s;
    s.key = 's';
    app.keyPressed(s);
    const std::string path = harness.data().file("mesh.ply");
    const std::string script =
        "import open3d, sys\n"
        "lines = open3d.io.read_line_set(sys.argv[1])\n"
        "pairs = lines.lines\n"
        "print(len(lines.points), len(pairs), pairs[0][0], pairs[0][1], pairs[len(pairs) - 1][0], pairs[len(pairs) - 1][1])\n";
    harness.data().write("read.py", script);
    std::istringstream answer(runCommand("/usr/bin/python3 " + harness.data().file("read.py") + " " + path + " 2>/dev/null"));
    size_t points = 0, segments = 0;
    unsigned first0 = 0, first1 = 0, last0 = 0, last1 = 0;
    answer >> points >> segments >> first0 >> first1 >> last0 >> last1;
    const auto& indices = app.mesh.getIndices();
    ASSERT_GT(indices.size(), 2u);
    EXPECT_EQ(points, app.mesh.getNumVertices());
    EXPECT_EQ(segments, indices.size() / 2);
    EXPECT_EQ(first0, indices[0]);
    EXPECT_EQ(first1, indices[1]);
    EXPECT_EQ(last0, indices[indices.size() - 2]);
    EXPECT_EQ(last1, indices.back());
}

}  // namespace
