#pragma once

#include <string>

#include "ofMain.h"

// The side of the square picture that the sculpture is built from.
constexpr int kPictureSide = 200;

// Makes a picture chosen to replace the current one square: scales it so that its
// shorter side becomes kPictureSide (each side rounded to the nearest pixel), crops the
// kPictureSide x kPictureSide square at its centre and logs the two notices of the
// replacement. When the picture can't be scaled it logs an error naming `name`, leaves
// the picture as it was and returns false. The picture replacement calls it; so does
// the picture fuzz target.
bool coverAndCrop(ofImage& picture, const std::string& name);
