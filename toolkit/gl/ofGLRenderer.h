#pragma once
// The fixed-function OpenGL 2.1 renderer. The base class keeps the view (viewport and
// both matrices) and the depth-write switch; this one loads them into GL whenever they
// change, so the getters never query the driver.

#include <memory>
#include <string>
#include <vector>

#include "ofRenderer.h"

// The OpenGL primitive for a toolkit primitive mode (lines mode gives GL_LINES).
unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode);

class ofGLRenderer : public ofBaseRenderer {
public:
    // Needs the GL context that it draws into to be current; sets up GLEW for it. A
    // failure to start GLEW is logged under `setupModule`, and drawing goes on with what
    // libGL exports itself (all that this renderer calls).
    explicit ofGLRenderer(const std::string& setupModule = "ofGLRenderer");
    ~ofGLRenderer() override;
    ofGLRenderer(const ofGLRenderer&) = delete;
    ofGLRenderer& operator=(const ofGLRenderer&) = delete;

    void draw(ofPrimitiveMode mode, const ofVec3f* vertices, size_t numVertices, const ofFloatColor* colors,
              const ofIndexType* indices, size_t numIndices) override;

    void drawRectangle(const ofRectangle& rect, const ofColor& color) override;
    void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c, const ofColor& color) override;
    void drawString(const std::string& text, float x, float y, const ofColor& color) override;
    float getStringWidth(const std::string& text) const override;

    // The grey that every frame is cleared to, 0..255 per channel.
    static constexpr int backgroundGrey = 60;

protected:
    // Loads what changed of the base class's view and depth-write switch into GL.
    void stateChanged(unsigned parts) override;
    // Clears to the background grey, depth included.
    void clearFrame() override;

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, height = 0;  // bitmap placement from the pen, y up
        int advance = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;          // in the atlas
    };
    static constexpr int firstGlyph = 32, lastGlyph = 126;

    void loadFont();
    void uploadAtlas();
    const Glyph& glyphFor(unsigned char c) const;

    // Glyphs are rasterised once at construction; the texture is made at the first string.
    bool fontLoaded = false;
    Glyph glyphs[lastGlyph - firstGlyph + 1];
    std::vector<unsigned char> atlasPixels;  // freed once uploaded
    int atlasWidth = 0, atlasHeight = 0;
    unsigned int atlasTexture = 0;
    std::vector<float> textVertices;  // reused by every string: x, y, u, v per corner
};

namespace of::priv {
// Starts looking up the renderer's font in the background (fontconfig reads its whole
// configuration first), so that the lookup runs while the window and its context are
// being made; the next GL renderer takes the answer. Without it the renderer looks up
// the font itself.
void startFontLookup();
// Waits for a lookup still running and drops its answer, so that the next renderer looks
// the font up itself, as in a fresh process.
void resetFontLookup();
// The current read buffer of `width` x `height` pixels as RGBA bytes, top row first.
std::vector<unsigned char> readFramebuffer(int width, int height);
// Reads one RGBA pixel, in window coordinates (y down), into out[0..3].
void readPixel(int x, int y, int windowHeight, unsigned char out[4]);
}  // namespace of::priv
