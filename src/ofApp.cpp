#include "ofApp.h"

#include <algorithm>
#include <cmath>

#include "ofAppPanel.h"
#include "ofAppPicture.h"

namespace {

// Grid spacing between neighbouring pixels, in scene units.
constexpr int kSpacing = 5;

// Joins every pair of vertices (i, j), i < j, that lie within `threshold` of each other,
// in order of i then j, logging each distance. The vertices stand in walk order on a
// grid kSpacing apart: column by column, rows ascending in each. A partner of vertex i
// can therefore only lie in the next floor(threshold / kSpacing) columns and within as
// many rows; every other pair has |dx| or |dy| of at least threshold + 1 (both are whole
// multiples of kSpacing), and since the squares of such whole numbers are exact and
// float addition and square root are monotonic, its distance exceeds the threshold.
// The distances are computed exactly as an all-pairs join would, so the pairs, the
// values logged and their order are identical.
void joinWithin(ofMesh& mesh, int lastMaxDistance) {
    const std::vector<ofVec3f>& vertices = mesh.getVertices();
    const size_t n = vertices.size();
    if (n == 0 || lastMaxDistance < 0) return;
    const float threshold = float(lastMaxDistance);
    // Squared distances at or below exactSquare always join, those above
    // rejectSquare never do: only the ones between need the square root to decide.
    // Both bounds hold while the threshold's square is exact in single precision.
    const bool boundsHold = lastMaxDistance < 4096;
    const float exactSquare = threshold * threshold;
    const double above = double(std::nextafter(threshold, INFINITY));
    const double rejectSquare = above * above;
    // The square root is also wanted for the line of each joined pair, when shown.
    const bool logging = ofGetLogLevel() <= OF_LOG_NOTICE;

    auto join = [&](size_t i, size_t j) {
        const ofVec3f& p = vertices[i];
        const ofVec3f& q = vertices[j];
        const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        const float square = (dx * dx + dy * dy) + dz * dz;
        if (boundsHold && double(square) > rejectSquare) return;
        if (!boundsHold || logging || square > exactSquare) {
            const float dist = std::sqrt(square);
            if (!(dist <= threshold)) return;
            if (logging) ofLog(OF_LOG_NOTICE, "distance %f", double(dist));
        }
        mesh.addIndex(ofIndexType(i));
        mesh.addIndex(ofIndexType(j));
    };

    std::vector<int> column(n), row(n);
    for (size_t i = 0; i < n; ++i) {
        column[i] = int(vertices[i].x) / kSpacing;
        row[i] = int(vertices[i].y) / kSpacing;
    }
    // Beyond this reach the window covers the whole picture anyway.
    const int reach = lastMaxDistance >= (1 << 20) ? (1 << 20) : lastMaxDistance / kSpacing;

    // Room for every pair the build can make, so that a build does not grow its index
    // array step by step, copying it each time. The vertices stand on distinct grid
    // points, and a pair is at least as far apart as its grid points; so each vertex has
    // at most as many later partners as there are grid offsets within the threshold on
    // the walked side of it: (0, b) with b > 0, and (a, b) with a > 0. The array is kept
    // from build to build (the one made in setup, at distance 0, needs none), so only a
    // build that may need more than it holds reserves.
    if (reach <= 64) {
        size_t offsets = 0;
        const long long limit = (long long)lastMaxDistance * lastMaxDistance;
        for (int a = 0; a <= reach; ++a)
            for (int b = a == 0 ? 1 : -reach; b <= reach; ++b)
                if ((long long)kSpacing * kSpacing * (a * a + b * b) <= limit) ++offsets;
        const size_t pairs = std::min(n * offsets, n * (n - 1) / 2);
        if (mesh.getIndices().capacity() < 2 * pairs) mesh.reserveIndices(2 * pairs);
    }

    // columnStart[k]..columnStart[k + 1] are the vertices of the k-th column present.
    std::vector<int> columnValue;
    std::vector<size_t> columnStart;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || column[i] != column[i - 1]) {
            columnValue.push_back(column[i]);
            columnStart.push_back(i);
        }
    }
    columnStart.push_back(n);

    size_t firstColumn = 0;  // the column group of vertex i
    for (size_t i = 0; i < n; ++i) {
        if (i >= columnStart[firstColumn + 1]) ++firstColumn;
        const int lowRow = row[i] - reach, highRow = row[i] + reach;
        // The rest of i's own column, rows below it.
        for (size_t j = i + 1; j < columnStart[firstColumn + 1] && row[j] <= highRow; ++j) join(i, j);
        // The columns to the right within reach, rows within reach.
        for (size_t k = firstColumn + 1; k < columnValue.size() && columnValue[k] - column[i] <= reach; ++k) {
            auto begin = row.begin() + long(columnStart[k]);
            auto end = row.begin() + long(columnStart[k + 1]);
            size_t j = size_t(std::lower_bound(begin, end, lowRow) - row.begin());
            for (; j < columnStart[k + 1] && row[j] <= highRow; ++j) join(i, j);
        }
    }
}

}  // namespace

void ofApp::setup() {
    ofSetWindowShape(1000, 1000);
    ofLog(OF_LOG_NOTICE, "%d : %d", ofGetWindowWidth(), ofGetWindowHeight());
    ofLog(OF_LOG_NOTICE, "%d : %d", ofGetWidth(), ofGetHeight());

    image.load("colour-grid.jpg");
    image.resize(kPictureSide, kPictureSide);

    setupPanel(gui, color, maxDistance);

    ofAddListener(color.parameterChangedE(), this, &ofApp::colorChanged, OF_EVENT_ORDER_AFTER_APP);
    ofAddListener(maxDistance.parameterChangedE(), this, &ofApp::distanceChanged, OF_EVENT_ORDER_AFTER_APP);

    imageWidth = int(image.getWidth());
    imageHeight = int(image.getHeight());
    changing = false;
    lastColor = color.get();
    // Differs from the distance parameter, so the first frame makes the joined build.
    lastMaxDistance = 0;
    createMesh(true, color.get());
}

void ofApp::update() {
    if (changing) return;
    const ofColor_<unsigned char> current = color.get();
    if (current != lastColor || lastMaxDistance != maxDistance.get()) {
        ofLog(OF_LOG_NOTICE, "Changed summit: %d, %d, %d", int(current.r), int(current.g), int(current.b));
        lastColor = current;
        lastMaxDistance = maxDistance.get();
        createMesh(true, lastColor);
    } else if (showingPreview) {
        // A change phase that ended on the values of the last full build.
        createMesh(true, lastColor);
    }
}

void ofApp::draw() {
    const float limit = ofColor_<unsigned char>::limit();
    ofBackgroundGradient(ofColor_<unsigned char>(255.0f, 255.0f, 255.0f, limit),
                         ofColor_<unsigned char>(231.0f, 231.0f, 231.0f, limit), OF_GRADIENT_CIRCULAR);
    cam.begin(ofRectangle());
    ofPushMatrix();
    const int width = ofGetWindowWidth();
    const int height = ofGetWindowHeight();
    ofTranslate(float(-(width / 2)), float(-(height / 2)), 0.0f);
    mesh.drawFaces();
    ofPopMatrix();
    cam.end();
    gui.draw();
}

void ofApp::exit() {}

void ofApp::createMesh(bool connect, ofColor_<unsigned char> target) {
    mesh.clear();
    mesh.setMode(OF_PRIMITIVE_LINES);
    mesh.enableColors();
    mesh.enableIndices();
    mesh.disableNormals();
    showingPreview = !connect;

    if (imageWidth > 0) {
        // One vertex at most for each pixel: the first build need not grow the arrays.
        const size_t pixels = size_t(imageWidth) * size_t(imageHeight);
        mesh.getVertices().reserve(pixels);
        mesh.getColors().reserve(pixels);
        const float tr = target.r, tg = target.g, tb = target.b;
        const float f = ofColor_<float>::limit() / ofColor_<unsigned char>::limit();
        int vertexCount = 0;
        int lastRow = 0;
        for (int x = 0; x < imageWidth; x++) {
            for (int y = 0; y < imageHeight; y++) {
                const ofColor_<unsigned char> c = image.getColor(x, y);
                if (c.getLightness() > 200.0f) continue;
                const float dr = c.r - tr, dg = c.g - tg, db = c.b - tb;
                const float distance = std::sqrt((dr * dr + dg * dg) + db * db);
                const float z = ofMap(distance, 440, 0, 400, 0, false);
                if (y < lastRow && vertexCount % 2 == 1) {
                    // The last vertex has no partner and this column starts higher up:
                    // drop it with its colour, and this pixel with it.
                    mesh.removeVertex(ofIndexType(mesh.getNumVertices() - 1));
                    mesh.getColors().pop_back();
                    vertexCount--;
                    lastRow = y;
                    continue;
                }
                mesh.addVertex(ofVec3f(float(kSpacing * x), float(kSpacing * y), z));
                mesh.addColor(ofColor_<float>(c[0] * f, c[1] * f, c[2] * f, c[3] * f));
                vertexCount++;
                lastRow = y;
            }
        }
    }

    if (connect) joinWithin(mesh, lastMaxDistance);
}

void ofApp::colorChanged(ofColor_<unsigned char>& newColor) {
    ofLog(OF_LOG_NOTICE, "colourChanging");
    changing = true;
    ofAddListener(ofEvents().mouseReleased, this, &ofApp::customMouseReleased, -1);
    createMesh(false, newColor);
}

void ofApp::distanceChanged(int&) {
    ofLog(OF_LOG_NOTICE, "distanceChanging");
    changing = true;
    ofAddListener(ofEvents().mouseReleased, this, &ofApp::customMouseReleased, -1);
    createMesh(false, lastColor);
}

void ofApp::customMouseReleased(ofMouseEventArgs&) {
    ofLog(OF_LOG_NOTICE, "changing = false");
    changing = false;
    ofEvents().mouseReleased.remove(this, &ofApp::customMouseReleased, -1);
}

void ofApp::keyPressed(ofKeyEventArgs& key) {
    if (key.key == 's') {
        mesh.save("mesh.ply", false);
    } else if (key.key == ' ') {
        ofFileDialogResult result = ofSystemLoadDialog("Select a jpg or png", false, "");
        if (result.bSuccess) {
            ofLogVerbose() << "User selected a file";
            processOpenFileSelection(result);
        } else {
            ofLogVerbose() << "User hit cancel";
        }
    }
}

void ofApp::processOpenFileSelection(ofFileDialogResult openFileResult) {
    ofLogVerbose() << "getName(): " << openFileResult.getName();
    ofLogVerbose() << "getPath(): " << openFileResult.getPath();

    ofFile file(openFileResult.getPath(), ofFile::ReadOnly, true);
    if (!file.exists()) return;
    ofLogVerbose() << "The file exists - now checking the type via file extension";

    const std::string extension = ofToUpper(file.getExtension(), "");
    if (extension != "JPG" && extension != "PNG") return;

    // The new picture is made apart and replaces the old one only when it is complete,
    // so that a file that fails to decode or to scale leaves the sculpture as it was.
    ofImage loaded;
    if (!loaded.load(openFileResult.getPath())) return;

    if (!coverAndCrop(loaded, openFileResult.getName())) return;

    image = std::move(loaded);
    imageWidth = int(image.getWidth());
    imageHeight = int(image.getHeight());
    createMesh(true, lastColor);
}

void ofApp::windowResized(ofResizeEventArgs&) {}
void ofApp::keyReleased(ofKeyEventArgs&) {}
void ofApp::mouseMoved(ofMouseEventArgs&) {}
void ofApp::mouseDragged(ofMouseEventArgs&) {}
void ofApp::mousePressed(ofMouseEventArgs&) {}
void ofApp::mouseReleased(ofMouseEventArgs&) {}
void ofApp::mouseScrolled(ofMouseEventArgs&) {}
void ofApp::mouseEntered(ofMouseEventArgs&) {}
void ofApp::mouseExited(ofMouseEventArgs&) {}
void ofApp::dragged(ofDragInfo&) {}
void ofApp::messageReceived(ofMessage&) {}
void ofApp::touchDown(ofTouchEventArgs&) {}
void ofApp::touchMoved(ofTouchEventArgs&) {}
void ofApp::touchUp(ofTouchEventArgs&) {}
void ofApp::touchDoubleTap(ofTouchEventArgs&) {}
void ofApp::touchCancelled(ofTouchEventArgs&) {}
