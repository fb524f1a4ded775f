/*
 * Reads a window's pixels from the X server over a connection opened for each call, reduces them
 * to a size-and-hash string for cheap comparison, and polls that string until it changes or time
 * runs out. Any failure to read yields an empty result, which the digest turns into "" rather than
 * an error.
 */
#include "WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <thread>

namespace {
// Xlib's default handler ends the process on an error; a window that went away is
// an answer here, not a fault.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

size_t WindowPixels::changedBelow(const WindowPixels& other, int firstRow) const {
    // Different sizes count every pixel of this one as changed.
    if (width != other.width || height != other.height) return pixels.size();
    size_t changed = 0;
    // A negative firstRow is clamped to 0, and counting starts at firstRow times width; for
    // example, row 3 of a 100-wide picture starts at index 300.
    for (size_t i = size_t(std::max(firstRow, 0)) * size_t(width); i < pixels.size(); ++i)
        changed += pixels[i] != other.pixels[i];
    return changed;
}

WindowPixels readWindowPixels(unsigned long window) {
    WindowPixels result;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return result;
    auto previous = XSetErrorHandler(ignoreXError);
    XWindowAttributes attributes{};
    // Only viewable windows are read, since XGetImage fails on unmapped ones.
    if (XGetWindowAttributes(display, Window(window), &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(display, Window(window), 0, 0, unsigned(attributes.width),
                                      unsigned(attributes.height), AllPlanes, ZPixmap)) {
            result.width = attributes.width;
            result.height = attributes.height;
            result.pixels.reserve(size_t(result.width) * size_t(result.height));
            for (int y = 0; y < result.height; ++y)
                for (int x = 0; x < result.width; ++x)
                    result.pixels.push_back(uint32_t(XGetPixel(image, x, y) & 0xffffff));
            XDestroyImage(image);
        }
    }
    // XSync makes errors on this connection arrive while the quiet handler is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return result;
}

std::string windowPicture(unsigned long window) {
    const WindowPixels shown = readWindowPixels(window);
    if (shown.empty()) return "";
    const std::string_view bytes(reinterpret_cast<const char*>(shown.pixels.data()), shown.pixels.size() * sizeof(uint32_t));
    // Equal strings mean equal size and, barring a hash collision, equal pixels.
    return std::to_string(shown.width) + "x" + std::to_string(shown.height) + " " +
           std::to_string(std::hash<std::string_view>()(bytes));
}

bool waitForPictureOtherThan(unsigned long window, const std::string& before, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // When the window cannot be read and before is "", this waits out the whole limit.
    while (windowPicture(window) == before) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
