#pragma once
// The fixed-function OpenGL 2.1 renderer. Its view (viewport and both matrices) is an
// ofViewState, like the recording renderer's, which it loads into GL whenever it
// changes, so the getters never query the driver.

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

    void startRender(int width, int height) override;
    void finishRender() override;

    ofRectangle getCurrentViewport() const override { return view.getViewport(); }
    // A zero rectangle stands for the whole window.
    void viewport(const ofRectangle& rect) override;
    void setupScreen() override;
    void pushView() override;
    void popView() override;
    void setProjectionMatrix(const glm::mat4& projection) override;
    void setModelViewMatrix(const glm::mat4& modelView) override;
    glm::mat4 getProjectionMatrix() const override { return view.getProjection(); }
    glm::mat4 getModelViewMatrix() const override { return view.getModelView(); }

    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;

    bool getDepthMask() const override { return depthMask; }
    void setDepthMask(bool enabled) override;

    void draw(ofPrimitiveMode mode, const ofVec3f* vertices, size_t numVertices, const ofFloatColor* colors,
              const ofIndexType* indices, size_t numIndices) override;

    void drawRectangle(const ofRectangle& rect, const ofColor& color) override;
    void drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c, const ofColor& color) override;
    void drawString(const std::string& text, float x, float y, const ofColor& color) override;
    float getStringWidth(const std::string& text) const override;

    // The grey that every frame is cleared to, 0..255 per channel.
    static constexpr int backgroundGrey = 60;

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, height = 0;  // bitmap placement from the pen, y up
        int advance = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;          // in the atlas
    };
    static constexpr int firstGlyph = 32, lastGlyph = 126;

    void applyViewport() const;
    void loadProjection() const;
    void loadModelView() const;
    void loadFont();
    void uploadAtlas();
    const Glyph& glyphFor(unsigned char c) const;

    ofViewState view;
    bool depthMask = true;

    // Glyphs are rasterised once at construction; the texture is made at the first string.
    bool fontLoaded = false;
    Glyph glyphs[lastGlyph - firstGlyph + 1];
    std::vector<unsigned char> atlasPixels;  // freed once uploaded
    int atlasWidth = 0, atlasHeight = 0;
    unsigned int atlasTexture = 0;
    std::vector<float> textVertices;  // reused by every string: x, y, u, v per corner
};

namespace of::priv {
// The current read buffer of `width` x `height` pixels as RGBA bytes, top row first.
std::vector<unsigned char> readFramebuffer(int width, int height);
// Reads one RGBA pixel, in window coordinates (y down), into out[0..3].
void readPixel(int x, int y, int windowHeight, unsigned char out[4]);
}  // namespace of::priv
