#pragma once
// The open-file dialog's window as xdotool finds it: by the process that shows it and
// the title the program gives it, so that another test's dialog of the same title is
// never taken for it.

#include <sys/types.h>

#include <chrono>
#include <string>

inline constexpr const char* kFileDialogTitle = "Select a jpg or png";

// An xdotool search for the visible dialog of process `pid`, with `options` (such as
// "--sync") before the rest; further xdotool commands may follow it.
std::string fileDialogSearch(pid_t pid, const std::string& options = "");
// The dialog's window id once it is on screen, "" when none comes within 30 s.
std::string waitForFileDialog(pid_t pid);
// Waits until the dialog's window `window` (an id as above) is off the screen, woken by
// the X server's notice of its unmapping; false if it is still there after `limit`.
bool waitForFileDialogGone(const std::string& window,
                           std::chrono::milliseconds limit = std::chrono::seconds(10));

// What a dialog that did not do as asked held, for a failure's message: the text of
// its location entry (copied through the clipboard, so the dialog's own text is taken
// from it), which window has the keyboard, and pictures of the dialog's window and of
// the whole screen, saved as PNG files in the working folder, named after the current
// test and `step`. Their paths are in the text.
std::string describeFileDialog(const std::string& window, const std::string& step);
