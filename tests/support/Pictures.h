#pragma once
// Pictures made in memory and handed to the application as a loaded one would be, for
// the tests and the benchmarks. Header only: the benchmarks use it without the test
// support library.

#include <vector>

#include "ofApp.h"

// A picture of `width` x `height` pixels, all `background`, as RGB.
inline ofImage makePicture(int width, int height, ofColor background = ofColor(255, 255, 255)) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = background.r;
        pixels[i + 1] = background.g;
        pixels[i + 2] = background.b;
    }
    ofImage image;
    image.setFromPixels(pixels.data(), width, height, 3);
    return image;
}

inline void setPixel(ofImage& image, int x, int y, ofColor color) {
    ofPixels& pixels = image.getPixels();
    unsigned char* p =
        pixels.getData() + (size_t(y) * size_t(pixels.getWidth()) + size_t(x)) * size_t(pixels.getNumChannels());
    p[0] = color.r;
    if (pixels.getNumChannels() >= 3) {
        p[1] = color.g;
        p[2] = color.b;
    }
    if (pixels.getNumChannels() == 4) p[3] = color.a;
}

// Gives the application a picture without going through a file, with the sizes that
// its build walks, as setup and the picture replacement set them.
inline void usePicture(ofApp& app, const ofImage& picture) {
    app.image = picture;
    app.imageWidth = int(picture.getWidth());
    app.imageHeight = int(picture.getHeight());
}
