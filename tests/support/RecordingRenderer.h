#pragma once
// A renderer for tests.

#include <string>
#include <vector>

#include "ofRenderer.h"

// Keeps what is drawn as a list of commands, each with the view it was drawn in; the view
// is kept by the base class, as the GL renderer's is.
class ofRecordingRenderer : public ofBaseRenderer {
public:
    struct Command {
        enum Kind { Draw, Rectangle, Triangle, String } kind;
        ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
        std::vector<ofVec3f> vertices;
        std::vector<ofFloatColor> colors;
        std::vector<ofIndexType> indices;
        ofRectangle rect;
        ofColor color;
        std::string text;
        glm::mat4 projection{1.0f};
        glm::mat4 modelView{1.0f};
        bool depthMask = true;
    };

    void draw(ofPrimitiveMode mode, const ofVec3f* vertices, size_t numVertices, const ofFloatColor* colors,
              const ofIndexType* indices, size_t numIndices) override;
    void drawRectangle(const ofRectangle& rect, const ofColor& color) override;
    void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c, const ofColor& color) override;
    void drawString(const std::string& text, float x, float y, const ofColor& color) override;
    // A fixed advance of 8 pixels per byte, like a monospaced font.
    float getStringWidth(const std::string& text) const override { return 8.0f * float(text.size()); }

    std::vector<Command> commands;  // cleared at every startRender

protected:
    void clearFrame() override { commands.clear(); }

private:
    Command& record(Command::Kind kind);
};
