// Building the sculpture from a picture: the grid walk, its fix-up, depths, colours and
// the join, which must give exactly what testing every pair would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "AllPairsJoin.h"
#include "AppHarness.h"

namespace {

// One pixel to set in a picture, with its place and colour. Pixels left unset give no vertex, as
// the empty builds show.
struct Pixel {
    int x, y;
    ofColor color;
};

const ofColor black(0, 0, 0, 255);

class MeshBuild : public ::testing::Test {
protected:
    MeshBuild() : app(new ofApp()) {}
    // Makes the picture, sets the listed pixels and hands it to the application. lastMaxDistance
    // is set before createMesh so that the join uses the given distance.
    void build(int width, int height, std::vector<Pixel> pixels, bool connect, int distance,
               ofColor target = ofColor(0, 0, 0, 255)) {
        ofImage picture = makePicture(width, height);
        for (auto& p : pixels) setPixel(picture, p.x, p.y, p.color);
        usePicture(*app, picture);
        app->lastMaxDistance = distance;
        app->createMesh(connect, target);
    }
    std::vector<ofVec3f> cellsOf() const {
        std::vector<ofVec3f> cells;
        // Vertices sit five units apart per pixel, so dividing x and y by 5 gives back the pixel's
        // grid place. Depth is dropped so that only places are compared.
        for (auto& v : app->mesh.getVertices()) cells.push_back(ofVec3f(v.x / 5, v.y / 5, 0));
        return cells;
    }
    std::unique_ptr<ofApp> app;
    LogCapture log;
};

TEST_F(MeshBuild, EmptyOrBrightPicturesGiveAnEmptyLinesMesh) {
    // A default image has no pixels, yet the build must still give a lines mesh with no vertices
    // and log nothing.
    usePicture(*app, ofImage());  // as after a failed load
    app->lastMaxDistance = 15;
    app->createMesh(true, black);
    EXPECT_EQ(app->mesh.getMode(), OF_PRIMITIVE_LINES);
    EXPECT_EQ(app->mesh.getNumVertices(), 0u);
    for (int side : {1, 4}) {
        build(side, side, {}, true, 15);
        EXPECT_EQ(app->mesh.getMode(), OF_PRIMITIVE_LINES);
        EXPECT_EQ(app->mesh.getNumVertices(), 0u);
        EXPECT_EQ(app->mesh.getNumColors(), 0u);
        EXPECT_EQ(app->mesh.getNumIndices(), 0u);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MeshBuild, LightnessThresholdIsASumOf600) {
    // The colour sums are 600, 601 and 600. Only the middle pixel is too bright, so cells 0 and 2
    // remain.
    build(3, 1, {{0, 0, ofColor(200, 200, 200)}, {1, 0, ofColor(200, 200, 201)}, {2, 0, ofColor(255, 255, 90)}},
          false, 15);
    EXPECT_EQ(cellsOf(), (std::vector<ofVec3f>{{0, 0, 0}, {2, 0, 0}}));
}

TEST_F(MeshBuild, DepthIsTheColourDistanceAndColoursKeepAlpha) {
    ofImage picture = makePicture(2, 1);
    // An RGBA picture: alpha plays no part in the depth but is kept in the colour.
    std::vector<unsigned char> rgba = {10, 20, 30, 7, 0, 0, 0, 255};
    picture.setFromPixels(rgba.data(), 2, 1, 4);
    usePicture(*app, picture);
    // The target matches the first pixel in all but alpha, and that pixel's depth is 0, which
    // shows alpha plays no part in the distance.
    app->createMesh(false, ofColor(10, 20, 30, 0));
    ASSERT_EQ(app->mesh.getNumVertices(), 2u);
    EXPECT_EQ(app->mesh.getVertex(0).z, 0.0f);
    EXPECT_EQ(app->mesh.getColors()[0].a, 7.0f * (1.0f / 255.0f));
    app->createMesh(false, ofColor(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(app->mesh.getVertex(1).z, 401.52084f);
    // The second pixel is at grid x 1, which is x 5 in the mesh.
    EXPECT_EQ(app->mesh.getVertex(1).x, 5.0f);
    const ofFloatColor c = app->mesh.getColors()[0];
    EXPECT_EQ(c.r, 10.0f * (1.0f / 255.0f));
    EXPECT_EQ(c.g, 20.0f * (1.0f / 255.0f));
}

TEST_F(MeshBuild, ColumnChangeWithAnOddCountDropsTheUnpairedVertexAndItsColour) {
    auto shade = [](int i) { return ofColor(10 * i, 0, 0); };
    // Column 1 starts higher than the unpaired vertex: it and pixel (1, 1) go.
    build(2, 8, {{0, 3, shade(1)}, {0, 4, shade(2)}, {0, 5, shade(3)}, {1, 1, shade(4)}, {1, 2, shade(5)}}, false, 15);
    EXPECT_EQ(cellsOf(), (std::vector<ofVec3f>{{0, 3, 0}, {0, 4, 0}, {1, 2, 0}}));
    ASSERT_EQ(app->mesh.getNumColors(), 3u);
    EXPECT_EQ(app->mesh.getColors()[2].r, 50.0f * (1.0f / 255.0f));
    // Column 1 starts on or below it: everything stays and pairs across the columns.
    build(2, 8, {{0, 3, shade(1)}, {0, 4, shade(2)}, {0, 5, shade(3)}, {1, 5, shade(4)}, {1, 6, shade(5)}}, false, 15);
    EXPECT_EQ(cellsOf(), (std::vector<ofVec3f>{{0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {1, 5, 0}, {1, 6, 0}}));
    EXPECT_EQ(app->mesh.getNumColors(), 5u);
}

TEST_F(MeshBuild, PairsExactlyAtTheThresholdJoin) {
    struct Case {
        int distance;
        size_t indices;
    } cases[] = {{15, 2}, {14, 0}, {0, 0}, {4, 0}, {-3, 0}};
    for (auto& c : cases) {
        log.clear();
        build(1, 4, {{0, 0, black}, {0, 3, black}}, true, c.distance);
        EXPECT_EQ(app->mesh.getNumIndices(), c.indices) << c.distance;
        EXPECT_EQ(log.lines.size(), c.indices / 2) << c.distance;
    }
    build(1, 4, {{0, 0, black}, {0, 3, black}}, true, 15);
    EXPECT_EQ(log.texts().back(), "[notice ] distance 15.000000");
}

TEST_F(MeshBuild, APreviewHasNoIndicesAndLogsNothing) {
    build(2, 2, {{0, 0, black}, {0, 1, black}, {1, 0, black}}, false, 20);
    EXPECT_EQ(app->mesh.getNumVertices(), 3u);
    EXPECT_EQ(app->mesh.getNumIndices(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

// The reference join and the console lines it would write.
std::pair<std::vector<ofIndexType>, std::vector<std::string>> allPairs(const ofMesh& mesh, int distance) {
    std::vector<float> distances;
    // allPairsJoin fills distances with one entry per joined pair, in the order of the indices.
    // Each entry becomes the notice line the build is expected to log.
    std::vector<ofIndexType> indices = allPairsJoin(mesh.getVertices(), distance, &distances);
    std::vector<std::string> lines;
    for (float dist : distances) {
        char line[64];
        std::snprintf(line, sizeof line, "[notice ] distance %f", double(dist));
        lines.push_back(line);
    }
    return {indices, lines};
}

TEST_F(MeshBuild, WindowedJoinEqualsTheAllPairsJoin) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + int(random() % 40), height = 1 + int(random() % 40);
        const double density = (random() % 100) / 100.0;
        std::vector<Pixel> pixels;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if ((random() % 1000) / 1000.0 < density)
                    pixels.push_back({x, y, ofColor(random() % 256, random() % 256, random() % 90)});
        // Distances run from -3 to 41, so some rounds join nothing at all.
        const int distance = int(random() % 45) - 3;
        const ofColor target(random() % 256, random() % 256, random() % 256);
        log.clear();
        build(width, height, pixels, true, distance, target);
        auto expected = allPairs(app->mesh, distance);
        ASSERT_EQ(app->mesh.getIndices(), expected.first) << "round " << round << " distance " << distance;
        ASSERT_EQ(log.texts(), expected.second) << "round " << round;
        // With the notices hidden the join decides most pairs without a square root.
        ofSetLogLevel(OF_LOG_WARNING);
        // The quiet rebuild must give the same indices as the reference even though no notices are
        // written.
        app->createMesh(true, target);
        ofSetLogLevel(OF_LOG_NOTICE);
        ASSERT_EQ(app->mesh.getIndices(), expected.first) << "quiet round " << round;
    }
}

}  // namespace
