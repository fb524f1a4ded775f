/*
 * Each drawing call appends one Command through record(), which stamps it with the base class's
 * current projection, model-view matrix and depth mask. The call then fills in only the fields its
 * kind uses, and the list is emptied by clearFrame.
 */
#include "RecordingRenderer.h"

// The returned reference points into commands and stays valid only until the next emplace_back, so
// each caller fills it in before anything else is recorded.
ofRecordingRenderer::Command& ofRecordingRenderer::record(Command::Kind kind) {
    commands.emplace_back();
    Command& c = commands.back();
    c.kind = kind;
    c.projection = getProjectionMatrix();
    c.modelView = getModelViewMatrix();
    c.depthMask = getDepthMask();
    return c;
}

void ofRecordingRenderer::draw(ofPrimitiveMode mode, const ofVec3f* vertices, size_t numVertices,
                               const ofFloatColor* colors, const ofIndexType* indices, size_t numIndices) {
    Command& c = record(Command::Draw);
    c.mode = mode;
    c.vertices.assign(vertices, vertices + numVertices);
    // Colours are taken per vertex, numVertices of them; without colors the list stays empty.
    if (colors) c.colors.assign(colors, colors + numVertices);
    if (indices && numIndices) c.indices.assign(indices, indices + numIndices);
}

void ofRecordingRenderer::drawRectangle(const ofRectangle& rect, const ofColor& color) {
    Command& c = record(Command::Rectangle);
    c.rect = rect;
    c.color = color;
}

void ofRecordingRenderer::drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c_, const ofColor& color) {
    Command& c = record(Command::Triangle);
    c.vertices = {a, b, c_};
    c.color = color;
}

void ofRecordingRenderer::drawString(const std::string& text, float x, float y, const ofColor& color) {
    Command& c = record(Command::String);
    c.text = text;
    // The width comes from getStringWidth at 8 pixels per byte, so "abc" gets a width of 24 and a
    // height of 0.
    c.rect = ofRectangle(x, y, getStringWidth(text), 0);
    c.color = color;
}
