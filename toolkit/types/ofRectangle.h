/*
 * An axis-aligned rectangle kept as a corner plus a signed size; the edge getters normalise a
 * negative width or height, so left never exceeds right and top never exceeds bottom.
 */
#pragma once

class ofRectangle {
public:
    ofRectangle() = default;
    ofRectangle(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    // For example, x 10 with width -4 gives left 6 and right 10.
    float getLeft() const { return width < 0 ? x + width : x; }
    float getRight() const { return width < 0 ? x : x + width; }
    float getTop() const { return height < 0 ? y + height : y; }
    float getBottom() const { return height < 0 ? y : y + height; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    bool isZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    // Inside from the first pixel to one past the last.
    bool inside(float px, float py) const {
        return px >= getLeft() && py >= getTop() && px < getRight() && py < getBottom();
    }
    bool operator==(const ofRectangle& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }

    float x = 0, y = 0, width = 0, height = 0;
};
