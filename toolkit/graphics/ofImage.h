#pragma once
// Pictures of 8-bit pixels, top row first: one grey channel, RGB or RGBA, as decoded.
// Decoding (JPEG and PNG only) and rescaling go through FreeImage; cropping copies rows.

#include <string>
#include <vector>

#include "ofColor.h"

template <class PixelType>
class ofPixels_ {
public:
    void allocate(int width, int height, int channels);
    void clear();
    bool isAllocated() const { return !data.empty(); }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getNumChannels() const { return channels; }
    PixelType* getData() { return data.data(); }
    const PixelType* getData() const { return data.data(); }
    size_t size() const { return data.size(); }

    // A pixel as four channels: grey gives equal red, green and blue, and a picture
    // without alpha gives the full alpha. The position is not checked.
    ofColor_<PixelType> getColor(int x, int y) const {
        const PixelType* p = data.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
        ofColor_<PixelType> c;
        switch (channels) {
        case 1: c.r = c.g = c.b = p[0]; break;
        case 3: c.r = p[0]; c.g = p[1]; c.b = p[2]; break;
        case 4: c.r = p[0]; c.g = p[1]; c.b = p[2]; c.a = p[3]; break;
        default: break;
        }
        return c;
    }

private:
    std::vector<PixelType> data;
    int width = 0, height = 0, channels = 0;
};

using ofPixels = ofPixels_<unsigned char>;

template <class PixelType>
class ofImage_ {
public:
    // Decodes the file (a relative name resolves in the data folder) when its content
    // is JPEG or PNG, whatever its name; any other content is refused undecoded. On
    // failure the picture is empty and an error line names the file.
    bool load(const std::string& fileName);
    // Rescales to exactly width x height with the bicubic filter; nothing happens when
    // the picture already has that size.
    void resize(int width, int height);
    // Keeps the window of width x height whose top-left pixel is (x, y); width and
    // height are clamped to 1..picture size.
    void crop(int x, int y, int width, int height);
    // Takes the pixels as they are: channels 1, 3 or 4, top row first.
    void setFromPixels(const PixelType* pixels, int width, int height, int channels);
    void clear() { pixels.clear(); }

    ofColor_<PixelType> getColor(int x, int y) const { return pixels.getColor(x, y); }
    float getWidth() const { return float(pixels.getWidth()); }
    float getHeight() const { return float(pixels.getHeight()); }
    bool isAllocated() const { return pixels.isAllocated(); }
    ofPixels_<PixelType>& getPixels() { return pixels; }
    const ofPixels_<PixelType>& getPixels() const { return pixels; }

private:
    ofPixels_<PixelType> pixels;
};

using ofImage = ofImage_<unsigned char>;

namespace of::priv {
// Pictures whose header declares more pixels than this are refused before decoding.
constexpr long long kMaxImagePixels = 100'000'000;
// Undoes FreeImage's start that the first picture call makes (its message handler and
// this module's reference on its plugins), as before any picture call.
void resetImageLoader();
}  // namespace of::priv
