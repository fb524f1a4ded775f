#pragma once
// Where the application's panel lies in the window, in pixels with y downward, as it
// starts at (10, 10): before it is dragged and with its colour group open. The panel's
// own tests check its boxes against this table; every other test that presses, drags
// or scrolls on the panel takes its places from here. Header only.

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// A box from its first pixel to one past its last, on both axes.
struct PanelBox {
    float left, right, top, bottom;
};
inline bool operator==(const PanelBox& a, const PanelBox& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const PanelBox& b) {
    return os << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
}

struct PanelPoint {
    int x, y;
};

namespace panelGeometry {

struct NamedBox {
    const char* name;
    PanelBox box;
};

// The panel, its header with the two icons, the colour group's title bar with its
// minimise button, the four channel sliders and the distance slider.
inline const std::vector<NamedBox> kTable = {
    {"panel", {10, 210, 10, 143}},
    {"header", {10, 210, 10, 28}},
    {"load icon", {184, 193, 14, 23}},
    {"save icon", {197, 206, 14, 23}},
    {"colour group title bar", {10, 210, 29, 47}},
    {"minimise button", {196, 206, 33, 43}},
    {"r", {10, 210, 48, 66}},
    {"g", {10, 210, 67, 85}},
    {"b", {10, 210, 86, 104}},
    {"a", {10, 210, 105, 123}},
    {"Max distance", {10, 210, 124, 142}},
};

// The box of one row of the table; a name the table lacks ends the test program.
inline const PanelBox& box(const std::string& name) {
    for (const NamedBox& row : kTable)
        if (name == row.name) return row.box;
    std::abort();
}

// The pixel at the middle of a box, (left + right) / 2 and (top + bottom) / 2 rounded
// down: on a slider, the place that shows the middle of its range.
inline PanelPoint centre(const std::string& name) {
    const PanelBox& b = box(name);
    return {int(b.left + b.right) / 2, int(b.top + b.bottom) / 2};
}

// The leftmost x at which a slider whose range runs from `min` to `max` shows `value`:
// the slider maps x from its left edge to its right one onto the range and truncates.
// The maximum lies at the right edge, one past the box: a drag or a release of a held
// slider reaches it, a press does not.
inline int sliderX(const std::string& name, double value, double min, double max) {
    const PanelBox& b = box(name);
    return int(b.left) + int(std::ceil((value - min) * double(b.right - b.left) / (max - min)));
}
// The distance slider's range is 10 to 20; a channel's 0 to 255.
inline int distanceX(int distance) { return sliderX("Max distance", distance, 10, 20); }
inline int channelX(const std::string& channel, int value) { return sliderX(channel, value, 0, 255); }

}  // namespace panelGeometry
