#pragma once
// The worst case, made by the program's own build: a 200 x 200 picture of one colour, so
// that its 40,000 pixels all pass at one depth and every grid neighbour within reach is
// joined (944,054 pairs at distance 20, the largest build there is).

#include <memory>

#include "Pictures.h"
#include "ofApp.h"

namespace bench {

inline ofImage worstCasePicture() { return makePicture(200, 200, ofColor(40, 40, 40)); }

// A new application holding `picture`, as setup leaves it, whose next full build joins at
// `distance`.
inline std::unique_ptr<ofApp> appWith(const ofImage& picture, int distance) {
    std::unique_ptr<ofApp> app(new ofApp());
    usePicture(*app, picture);
    app->lastMaxDistance = distance;
    return app;
}

// The worst case's mesh as the application builds it against a black target: joined at
// distance 20, or the preview (consecutive pairs) of the same vertices. Built without its
// console lines.
inline ofMesh worstCaseMesh(bool joined) {
    const ofLogLevel level = ofGetLogLevel();
    ofSetLogLevel(OF_LOG_WARNING);
    auto app = appWith(worstCasePicture(), 20);
    app->createMesh(joined, ofColor(0, 0, 0, 255));
    ofSetLogLevel(level);
    return app->mesh;
}

}  // namespace bench
