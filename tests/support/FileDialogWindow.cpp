#include "FileDialogWindow.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ProgramRun.h"
#include "WindowPixels.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>

std::string fileDialogSearch(pid_t pid, const std::string& options) {
    return "xdotool search " + options + " --all --onlyvisible --pid " + std::to_string(pid) + " --name '^" +
           std::string(kFileDialogTitle) + "$'";
}

std::string waitForFileDialog(pid_t pid) {
    std::string id = runCommand("timeout 30 " + fileDialogSearch(pid, "--sync") + " 2>/dev/null | head -n 1");
    id.erase(id.find_last_not_of('\n') + 1);
    return id;
}

namespace {
// Xlib's default handler ends the process on an error; a window that has gone is an
// answer here.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

bool waitForFileDialogGone(const std::string& window, std::chrono::milliseconds limit) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    auto previous = XSetErrorHandler(ignoreXError);
    const Window id = std::strtoul(window.c_str(), nullptr, 10);
    // Asked for the notices first, so that an unmapping between the look and the wait
    // still wakes it.
    XSelectInput(display, id, StructureNotifyMask);
    XWindowAttributes attributes{};
    bool gone = !XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!gone) {
        while (!gone && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            gone = (event.type == UnmapNotify || event.type == DestroyNotify) && event.xany.window == id;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (gone || left.count() <= 0) break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, int(left.count()));
    }
    XSelectInput(display, id, NoEventMask);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return gone;
}

namespace {

// The text that `copy` puts on the clipboard, as UTF-8; "" when nothing takes the
// clipboard or its new owner hands nothing over within a few seconds.
std::string copiedText(const std::string& copy) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "";
    Window asker = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom into = XInternAtom(display, "MESHLING_TEST_CLIPBOARD", False);
    // Taken first, so that an earlier owner's text is not read for the copy's.
    XSetSelectionOwner(display, clipboard, asker, CurrentTime);
    XSync(display, False);
    runCommand(copy);
    std::string text;
    bool asked = false;
    for (int i = 0; i < 100; ++i) {
        XEvent event;
        if (!asked && XGetSelectionOwner(display, clipboard) != asker) {
            XConvertSelection(display, clipboard, utf8, into, asker, CurrentTime);
            XFlush(display);
            asked = true;
        }
        if (!asked || !XCheckTypedWindowEvent(display, asker, SelectionNotify, &event)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (event.xselection.property != None &&
            XGetWindowProperty(display, asker, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                               &left, &data) == Success &&
            data) {
            text.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
        }
        break;
    }
    XDestroyWindow(display, asker);
    XCloseDisplay(display);
    return text;
}

unsigned long rootWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

// Saves what the X server shows of `window` as a PNG file; the file's path, or why
// there is none.
std::string savePicture(unsigned long window, const std::filesystem::path& file) {
    const WindowPixels shown = readWindowPixels(window);
    if (shown.empty()) return "(not on screen)";
    FIBITMAP* bitmap = FreeImage_Allocate(shown.width, shown.height, 24);
    for (int y = 0; y < shown.height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, shown.height - 1 - y);  // FreeImage's rows run upwards
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t pixel = shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)];
            row[x * 3 + FI_RGBA_RED] = BYTE(pixel >> 16);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(pixel >> 8);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(pixel);
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, file.c_str());
    FreeImage_Unload(bitmap);
    return saved ? std::filesystem::absolute(file).string() : "(couldn't write " + file.string() + ")";
}

}  // namespace

std::string describeFileDialog(const std::string& window, const std::string& step) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test ? test->test_suite_name() : "test") + "." +
                             (test ? test->name() : "") + "-" + step;
    const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
    // Pictures first, as the dialog was left; then the keyboard, before the location is copied.
    const std::string dialogPicture = savePicture(id, name + "-dialog.png");
    const std::string screenPicture = savePicture(rootWindow(), name + "-screen.png");
    std::string focus = runCommand("xdotool getwindowfocus getwindowname 2>&1");
    focus.erase(focus.find_last_not_of('\n') + 1);
    // The entry has the keyboard once a location is being typed.
    const std::string location = copiedText("xdotool windowfocus --sync " + window + " key ctrl+a ctrl+c 2>&1");
    return "\nthe keyboard was with: " + focus + "\nthe dialog's location entry held: \"" + location +
           "\"\nthe dialog's window: " + dialogPicture + "\nthe screen: " + screenPicture + "\n";
}
