/*
 * Scales a picture until it covers the kPictureSide square, checks that the resize really gave the
 * size asked for, and then crops the centred square. The check comes before the crop, so offsets
 * computed for one size are never applied to a picture of another.
 */
#include "ofAppPicture.h"

#include <cmath>

bool coverAndCrop(ofImage& picture, const std::string& name) {
    const float w = picture.getWidth();
    const float h = picture.getHeight();
    const float side = float(kPictureSide);
    // The larger ratio belongs to the shorter side: 400 x 200 gives 0.5 and 1, so the scale is 1.
    const float scale = (side / h > side / w) ? side / h : side / w;
    const int scaledWidth = int(std::round(w * scale));
    const int scaledHeight = int(std::round(h * scale));
    picture.resize(scaledWidth, scaledHeight);
    if (int(picture.getWidth()) != scaledWidth || int(picture.getHeight()) != scaledHeight) {
        ofLogError("ofApp") << "couldn't scale \"" << name << "\" to " << scaledWidth << " x " << scaledHeight
                            << "; the picture stays as it was";
        return false;
    }
    // Half the excess on each axis: 400 x 200 crops from x 100, y 0.
    const int cropX = (scaledWidth - kPictureSide) / 2;
    const int cropY = (scaledHeight - kPictureSide) / 2;
    picture.crop(cropX, cropY, kPictureSide, kPictureSide);

    ofLog(OF_LOG_NOTICE, "%d / %f = %f,  %d / %f = %f", ofGetWidth(), double(picture.getWidth()),
          double(float(ofGetWidth()) / picture.getWidth()), ofGetHeight(), double(picture.getHeight()),
          double(float(ofGetHeight()) / picture.getHeight()));
    ofLog(OF_LOG_NOTICE, "%d %d, %d %d", cropX, cropY, scaledWidth, scaledHeight);
    return true;
}
