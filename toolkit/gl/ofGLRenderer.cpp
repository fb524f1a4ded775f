#include "ofGLRenderer.h"

#include <GL/glew.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include <glm/gtc/type_ptr.hpp>

#include "ofLog.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

static_assert(sizeof(ofVec3f) == 3 * sizeof(float), "vertices go to GL as packed float triples");
static_assert(sizeof(ofFloatColor) == 4 * sizeof(float), "colours go to GL as packed float quadruples");
static_assert(sizeof(ofIndexType) == sizeof(GLuint), "indices go to GL as 32-bit unsigned ints");

namespace {
// Small enough for the panel's 18-pixel controls, with room above and below the text.
constexpr int fontPixelSize = 11;

// Loads fontconfig's configuration, once per process. fontconfig keeps it for good and
// loses some of the blocks it parses it into; in a sanitized build the leak check is
// told to pass over what this call allocates on this thread, and only that: where the
// GL driver's JIT runs, its stacks end in fontconfig's unnamed functions, so no
// suppression could tell this apart from a pattern that the lookup below leaks.
bool startFontconfig() {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler fontconfigKeepsItsConfiguration;
#endif
    return FcInit();
}

// The file of the first family that fontconfig really has: DejaVu Sans Mono, else
// whatever it picks for "monospace".
std::string findFontFile() {
    if (!startFontconfig()) return {};
    std::string found;
    struct Choice {
        const char* family;
        bool onlyThatFamily;  // fontconfig always answers; reject a substitute for it
    };
    const Choice choices[] = {{"DejaVu Sans Mono", true}, {"monospace", false}};
    for (const Choice& choice : choices) {
        const char* family = choice.family;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        if (!pattern) continue;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        bool wanted = !choice.onlyThatFamily ||
                      (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                       std::strcmp(reinterpret_cast<const char*>(matchedFamily), family) == 0);
        if (wanted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
        if (!found.empty()) break;
    }
    return found;
}

// The lookup started by startFontLookup, until a renderer takes its answer.
std::future<std::string>& pendingFontLookup() {
    static std::future<std::string> lookup;
    return lookup;
}
}  // namespace

unsigned int ofGetGLPrimitiveMode(ofPrimitiveMode mode) {
    switch (mode) {
        case OF_PRIMITIVE_TRIANGLES: return GL_TRIANGLES;
        case OF_PRIMITIVE_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
        case OF_PRIMITIVE_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
        case OF_PRIMITIVE_LINES: return GL_LINES;
        case OF_PRIMITIVE_LINE_STRIP: return GL_LINE_STRIP;
        case OF_PRIMITIVE_LINE_LOOP: return GL_LINE_LOOP;
        case OF_PRIMITIVE_POINTS: return GL_POINTS;
    }
    return GL_TRIANGLES;
}

ofGLRenderer::ofGLRenderer(const std::string& setupModule) {
    // The only place that starts GLEW: every window's context gets it here.
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        ofLogError(setupModule) << "couldn't initialise GLEW: "
                                << reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
    }

    // The default state, which nothing in the program changes.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);

    GLint glViewportBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, glViewportBox);
    setWindow(glViewportBox[2], glViewportBox[3]);

    loadFont();
}

ofGLRenderer::~ofGLRenderer() {
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
}

void ofGLRenderer::clearFrame() {
    const float grey = backgroundGrey / 255.0f;
    glClearColor(grey, grey, grey, 1.0f);
    // The depth clear obeys the depth mask, so the frame must not start with it off.
    const bool depthMask = getDepthMask();
    if (!depthMask) glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!depthMask) glDepthMask(GL_FALSE);
}

void ofGLRenderer::stateChanged(unsigned parts) {
    const ofViewState& view = viewState();
    if (parts & Viewport) {
        // Window pixels are y down; GL counts rows from the bottom.
        const ofRectangle& r = view.getViewport();
        glViewport(GLint(r.x), GLint(float(view.getWindowHeight()) - (r.y + r.height)), GLsizei(r.width),
                   GLsizei(r.height));
    }
    if (parts & Projection) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(glm::value_ptr(view.getProjection()));
    }
    if (parts & (Projection | ModelView)) {
        glMatrixMode(GL_MODELVIEW);
        if (parts & ModelView) glLoadMatrixf(glm::value_ptr(view.getModelView()));
    }
    if (parts & DepthMask) glDepthMask(getDepthMask() ? GL_TRUE : GL_FALSE);
}

void ofGLRenderer::draw(ofPrimitiveMode mode, const ofVec3f* vertices, size_t numVertices, const ofFloatColor* colors,
                        const ofIndexType* indices, size_t numIndices) {
    if (!vertices || numVertices == 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), vertices);
    if (colors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, sizeof(ofFloatColor), colors);
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    const GLenum primitive = ofGetGLPrimitiveMode(mode);
    if (indices && numIndices > 0)
        glDrawElements(primitive, GLsizei(numIndices), GL_UNSIGNED_INT, indices);
    else
        glDrawArrays(primitive, 0, GLsizei(numVertices));
    if (colors) glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void ofGLRenderer::drawRectangle(const ofRectangle& rect, const ofColor& color) {
    glColor4ub(color.r, color.g, color.b, color.a);
    glBegin(GL_QUADS);
    glVertex2f(rect.x, rect.y);
    glVertex2f(rect.x + rect.width, rect.y);
    glVertex2f(rect.x + rect.width, rect.y + rect.height);
    glVertex2f(rect.x, rect.y + rect.height);
    glEnd();
}

void ofGLRenderer::drawTriangle(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c, const ofColor& color) {
    glColor4ub(color.r, color.g, color.b, color.a);
    glBegin(GL_TRIANGLES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glVertex3f(c.x, c.y, c.z);
    glEnd();
}

void ofGLRenderer::loadFont() {
    std::future<std::string>& lookup = pendingFontLookup();
    const std::string file = lookup.valid() ? lookup.get() : findFontFile();
    if (file.empty()) {
        ofLogError("ofGLRenderer") << "no monospaced font found through fontconfig, text will not be drawn";
        return;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        ofLogError("ofGLRenderer") << "couldn't start FreeType, text will not be drawn";
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, fontPixelSize) != 0) {
        ofLogError("ofGLRenderer") << "couldn't load font \"" << file << "\", text will not be drawn";
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
        return;
    }

    // One strip: glyphs side by side with a blank column between them, so that
    // neighbours never bleed into each other.
    std::vector<std::vector<unsigned char>> bitmaps(lastGlyph - firstGlyph + 1);
    int stripWidth = 1, stripHeight = 1;
    for (int c = firstGlyph; c <= lastGlyph; ++c) {
        Glyph& g = glyphs[c - firstGlyph];
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bitmap.width);
        g.height = int(bitmap.rows);
        g.advance = int(slot->advance.x >> 6);
        std::vector<unsigned char>& pixels = bitmaps[c - firstGlyph];
        pixels.resize(size_t(g.width) * size_t(g.height));
        for (int row = 0; row < g.height; ++row)
            std::memcpy(pixels.data() + size_t(row) * size_t(g.width), bitmap.buffer + ptrdiff_t(row) * bitmap.pitch,
                        size_t(g.width));
        stripWidth += g.width + 1;
        stripHeight = std::max(stripHeight, g.height);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    atlasWidth = stripWidth;
    atlasHeight = stripHeight;
    atlasPixels.assign(size_t(atlasWidth) * size_t(atlasHeight), 0);
    int x = 1;
    for (int c = firstGlyph; c <= lastGlyph; ++c) {
        Glyph& g = glyphs[c - firstGlyph];
        const std::vector<unsigned char>& pixels = bitmaps[c - firstGlyph];
        for (int row = 0; row < g.height; ++row)
            std::memcpy(atlasPixels.data() + size_t(row) * size_t(atlasWidth) + size_t(x),
                        pixels.data() + size_t(row) * size_t(g.width), size_t(g.width));
        g.u0 = float(x) / float(atlasWidth);
        g.u1 = float(x + g.width) / float(atlasWidth);
        g.v0 = 0.0f;
        g.v1 = float(g.height) / float(atlasHeight);
        x += g.width + 1;
    }
    fontLoaded = true;
    textVertices.reserve(64 * 16);
}

void ofGLRenderer::uploadAtlas() {
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlasPixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<unsigned char>().swap(atlasPixels);
}

const ofGLRenderer::Glyph& ofGLRenderer::glyphFor(unsigned char c) const {
    if (c < firstGlyph || c > lastGlyph) c = '?';
    return glyphs[c - firstGlyph];
}

float ofGLRenderer::getStringWidth(const std::string& text) const {
    if (!fontLoaded) return 0.0f;
    int width = 0;
    for (unsigned char c : text) width += glyphFor(c).advance;
    return float(width);
}

void ofGLRenderer::drawString(const std::string& text, float x, float y, const ofColor& color) {
    if (!fontLoaded || text.empty()) return;
    if (!atlasTexture) uploadAtlas();

    // Whole pixels, so that each glyph lands texel for texel.
    float penX = std::round(x);
    const float baseline = std::round(y);
    textVertices.clear();
    for (unsigned char c : text) {
        const Glyph& g = glyphFor(c);
        if (g.width > 0 && g.height > 0) {
            const float x0 = penX + float(g.left), x1 = x0 + float(g.width);
            const float y0 = baseline - float(g.top), y1 = y0 + float(g.height);
            const float corners[16] = {x0, y0, g.u0, g.v0, x1, y0, g.u1, g.v0,
                                       x1, y1, g.u1, g.v1, x0, y1, g.u0, g.v1};
            textVertices.insert(textVertices.end(), corners, corners + 16);
        }
        penX += float(g.advance);
    }
    if (textVertices.empty()) return;

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // The texture gives coverage only: colour from glColor, alpha multiplied.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4ub(color.r, color.g, color.b, color.a);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), textVertices.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), textVertices.data() + 2);
    glDrawArrays(GL_QUADS, 0, GLsizei(textVertices.size() / 4));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

namespace of::priv {
void startFontLookup() {
    std::future<std::string>& lookup = pendingFontLookup();
    // Called from here rather than handed over, so that the fast unwinder of a sanitized
    // build, which misses the frame that calls into a library, still finds this file on
    // a stack that ends in fontconfig.
    if (!lookup.valid()) lookup = std::async(std::launch::async, [] { return findFontFile(); });
}

void resetFontLookup() {
    // The future of std::async waits for its thread when it goes.
    pendingFontLookup() = std::future<std::string>();
}

std::vector<unsigned char> readFramebuffer(int width, int height) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first.
    const size_t rowBytes = size_t(width) * 4;
    std::vector<unsigned char> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels.data() + size_t(top) * rowBytes;
        unsigned char* b = pixels.data() + size_t(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return pixels;
}

void readPixel(int x, int y, int windowHeight, unsigned char out[4]) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
}
}  // namespace of::priv
