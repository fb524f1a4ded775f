#pragma once

#include "ofMain.h"
#include "ofxGui.h"

class ofApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;
    void exit() override;

    void windowResized(ofResizeEventArgs& resize) override;
    void keyPressed(ofKeyEventArgs& key) override;
    void keyReleased(ofKeyEventArgs& key) override;
    void mouseMoved(ofMouseEventArgs& mouse) override;
    void mouseDragged(ofMouseEventArgs& mouse) override;
    void mousePressed(ofMouseEventArgs& mouse) override;
    void mouseReleased(ofMouseEventArgs& mouse) override;
    void mouseScrolled(ofMouseEventArgs& mouse) override;
    void mouseEntered(ofMouseEventArgs& mouse) override;
    void mouseExited(ofMouseEventArgs& mouse) override;
    void dragged(ofDragInfo& drag) override;
    void messageReceived(ofMessage& message) override;
    void touchDown(ofTouchEventArgs& touch) override;
    void touchMoved(ofTouchEventArgs& touch) override;
    void touchUp(ofTouchEventArgs& touch) override;
    void touchDoubleTap(ofTouchEventArgs& touch) override;
    void touchCancelled(ofTouchEventArgs& touch) override;

    // Builds the mesh from the picture: one vertex per pixel dark enough, its depth the
    // pixel's colour distance from `target`; with `connect`, every two vertices within
    // lastMaxDistance of each other are joined.
    void createMesh(bool connect, ofColor_<unsigned char> target);
    void colorChanged(ofColor_<unsigned char>& newColor);
    void distanceChanged(int& newDistance);
    void customMouseReleased(ofMouseEventArgs& mouse);
    void processOpenFileSelection(ofFileDialogResult openFileResult);

    ofMesh mesh;
    ofImage image;
    ofEasyCam cam;
    int imageWidth;
    int imageHeight;
    bool changing;
    ofxPanel gui;
    ofParameter<ofColor_<unsigned char> > color;
    ofColor_<unsigned char> lastColor;
    ofParameter<int> maxDistance;
    int lastMaxDistance;
    // True while the mesh is a preview (built without joining), so that the end of a
    // change phase always brings back the joined sculpture, even when no value changed.
    bool showingPreview;
};
