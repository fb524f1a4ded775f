#pragma once
// The built program as a user meets it: its own copy with its file dialog module and
// its own data folder beside it, started under the test display, driven with real X
// input through xdotool.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestSupport.h"
#include "WindowPixels.h"

// xdotool's double click of the left button. xdotool waits 100 ms between the clicks by
// default; the camera times each release when it takes it, once a frame, so with frames
// slower than that the two releases were taken a frame apart, past its double-click time.
// Without the pause the four events reach the program within a millisecond or two.
inline const std::string kXdotoolDoubleClick = "click --repeat 2 --delay 0 1";

class RunningProgram {
public:
    // `prepare` may put files into the data folder before the program starts;
    // `environment` changes the program's environment as ProgramRun's does.
    explicit RunningProgram(std::function<void(const std::filesystem::path& data)> prepare = {},
                            std::map<std::string, std::string> environment = {});
    ~RunningProgram();

    // Starts it and waits until its window is up and its first full build is done.
    bool start();
    unsigned long window() const { return windowId; }
    const std::filesystem::path& data() const { return dataFolder; }
    // The program's own folder, where its copy of the file dialog module lies.
    std::filesystem::path folder() const { return dataFolder.parent_path(); }

    // xdotool, with the program's window id for "%W" in `arguments`.
    void xdotool(const std::string& arguments) const;
    // What a click or a drag waits for once it has let go. The camera takes a release
    // that comes within its double-click time of the one before for the second click of
    // a double click, and goes back to its starting view.
    enum class Then {
        Return,  // nothing: the program may not have taken the input yet
        // The window shows something other than before the press, the program has
        // settled, and the double-click time has passed since the release.
        Shown,
    };
    // Pointer positions are in window pixels; xdotool's buttons: 1 left, 2 middle, 3 right.
    // Each is false when `Then::Shown` found the window as it was (for a minute).
    void moveTo(int x, int y) const;
    bool click(int x, int y, int button = 1, Then then = Then::Return) const;
    bool doubleClick(int x, int y, Then then = Then::Return) const;
    bool drag(const std::vector<std::pair<int, int>>& points, int button = 1, Then then = Then::Return) const;
    void key(const std::string& name) const;
    // Presses `s` and waits until the program has written mesh.ply anew; false when it
    // has not within a minute. The program takes its input in order, so it has then also
    // taken everything sent before.
    bool saveMesh() const;

    // Waits until standard output holds `text` `count` times in all.
    bool waitForOutput(const std::string& text, int count = 1,
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) const;
    // Waits until the program has finished what it was doing: a few frames have passed
    // with nothing new on the console and no change in its window.
    void settle() const;
    std::string output() const { return run->output(); }
    std::string errors() const { return run->errors(); }
    size_t countInOutput(const std::string& text) const;

    // Escape, then the exit status (-1 when it did not end).
    int quit();
    ProgramRun& process() { return *run; }

private:
    // Waits for what `then` asks, `shownBefore` being the window's picture before the press.
    bool waitAfterRelease(Then then, const std::string& shownBefore) const;
    TempDir place{false};
    std::filesystem::path dataFolder;
    std::unique_ptr<ProgramRun> run;
    unsigned long windowId = 0;
};

// The file dialog module where the build put it: the path compiled into the program,
// where it looks when there is none beside it.
std::filesystem::path builtFileDialogModule();
