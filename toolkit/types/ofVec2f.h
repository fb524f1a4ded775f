/*
 * A plain pair of float coordinates, zero by default.
 */
#pragma once

class ofVec2f {
public:
    ofVec2f() = default;
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}
    float x = 0, y = 0;
};
