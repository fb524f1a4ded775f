#pragma once
// What the X server shows of a window, read back with XGetImage: the pixels a user sees.

#include <cstddef>
#include <cstdint>
#include <vector>

struct WindowPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // row by row, top row first, 0xRRGGBB
    bool empty() const { return pixels.empty(); }
    // How many pixels of rows [firstRow, height) differ between the two.
    size_t changedBelow(const WindowPixels& other, int firstRow) const;
};

// Empty when the display or the window can't be read.
WindowPixels readWindowPixels(unsigned long window);
