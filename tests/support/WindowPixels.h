#pragma once
// What the X server shows of a window, read back with XGetImage: the pixels a user sees.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WindowPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // row by row, top row first, 0xRRGGBB
    bool empty() const { return pixels.empty(); }
    // How many pixels of rows [firstRow, height) differ between the two.
    size_t changedBelow(const WindowPixels& other, int firstRow) const;
};

// Empty when the window can't be read (gone, or not on screen).
WindowPixels readWindowPixels(unsigned long window);
// A digest of what a window shows now; "" when it can't be read.
std::string windowPicture(unsigned long window);
// Waits until the window shows something other than `before` (a windowPicture);
// false when it still shows that after `limit`.
bool waitForPictureOtherThan(unsigned long window, const std::string& before,
                             std::chrono::milliseconds limit = std::chrono::seconds(15));
