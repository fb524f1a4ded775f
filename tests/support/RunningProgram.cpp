#include "RunningProgram.h"

#include <csignal>
#include <fstream>
#include <thread>

#include "FileWatch.h"
#include "ofEasyCamMath.h"

namespace fs = std::filesystem;

namespace {
// Long enough for several of the program's frames, also under load.
constexpr std::chrono::milliseconds kQuietFrames{600};
// Longer than the camera's double-click time, by 50 ms.
constexpr std::chrono::milliseconds kPastADoubleClick{of::priv::doubleClickMillis + 50};

size_t count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size())) ++n;
    return n;
}
}  // namespace

fs::path builtFileDialogModule() { return MESHLING_FILE_DIALOG_MODULE; }

RunningProgram::RunningProgram(std::function<void(const fs::path&)> prepare,
                               std::map<std::string, std::string> environment) {
    // The data folder and the dialog module are found beside the executable: give the
    // program copies of its own, laid out as it is installed.
    fs::path binary = place.path() / "meshling";
    fs::copy_file(MESHLING_BINARY, binary);
    fs::copy_file(builtFileDialogModule(), place.path() / builtFileDialogModule().filename());
    dataFolder = place.path() / "data";
    fs::create_directory(dataFolder);
    fs::copy_file(fs::path(MESHLING_SOURCE_DIR) / "data" / "colour-grid.jpg", dataFolder / "colour-grid.jpg");
    const fs::path home = place.path() / "home";
    // The open-file dialog's text cursor stands still, so that the dialog's picture does
    // once it has drawn what it was given.
    fs::create_directories(home / ".config" / "gtk-3.0");
    std::ofstream(home / ".config" / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-cursor-blink=false\n";
    if (prepare) prepare(dataFolder);
    environment.emplace("HOME", home.string());
    environment.emplace("XDG_CONFIG_HOME", (home / ".config").string());
    run = std::make_unique<ProgramRun>(binary.string(), std::vector<std::string>{}, std::move(environment));
}

RunningProgram::~RunningProgram() {
    if (run && run->running()) {
        run->sendSignal(SIGTERM);
        run->wait(std::chrono::seconds(10));
    }
}

bool RunningProgram::start() {
    if (!run->start()) return false;
    windowId = run->findWindow(std::chrono::seconds(60));
    if (!windowId) return false;
    if (!waitForOutput("Changed summit", 1, std::chrono::seconds(120))) return false;
    xdotool("windowfocus --sync %W");
    settle();
    return true;
}

void RunningProgram::xdotool(const std::string& arguments) const {
    std::string command = arguments;
    for (size_t at = command.find("%W"); at != std::string::npos; at = command.find("%W"))
        command.replace(at, 2, std::to_string(windowId));
    runCommand("xdotool " + command);
}

void RunningProgram::moveTo(int x, int y) const {
    xdotool("mousemove --sync --window %W " + std::to_string(x) + " " + std::to_string(y));
}

bool RunningProgram::click(int x, int y, int button, Then then) const {
    moveTo(x, y);
    const std::string before = then == Then::Shown ? windowPicture(windowId) : "";
    xdotool("click " + std::to_string(button));
    return waitAfterRelease(then, before);
}

bool RunningProgram::doubleClick(int x, int y, Then then) const {
    moveTo(x, y);
    const std::string before = then == Then::Shown ? windowPicture(windowId) : "";
    xdotool(kXdotoolDoubleClick);
    return waitAfterRelease(then, before);
}

bool RunningProgram::drag(const std::vector<std::pair<int, int>>& points, int button, Then then) const {
    moveTo(points.front().first, points.front().second);
    const std::string before = then == Then::Shown ? windowPicture(windowId) : "";
    xdotool("mousedown " + std::to_string(button));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (size_t i = 1; i < points.size(); ++i) {
        moveTo(points[i].first, points[i].second);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    xdotool("mouseup " + std::to_string(button));
    return waitAfterRelease(then, before);
}

bool RunningProgram::waitAfterRelease(Then then, const std::string& shownBefore) const {
    if (then == Then::Return) return true;
    const auto released = std::chrono::steady_clock::now();
    const bool shown = waitForPictureOtherThan(windowId, shownBefore, std::chrono::seconds(60));
    settle();
    // A user's pause before the next press, not a wait for the program: the camera
    // times its releases by the clock, whatever it has drawn.
    std::this_thread::sleep_until(released + kPastADoubleClick);
    return shown;
}

void RunningProgram::key(const std::string& name) const {
    // Real key events (XTEST) go to the focused window; synthetic ones are ignored.
    xdotool("windowfocus --sync %W key " + name);
}

bool RunningProgram::saveMesh() const {
    const fs::path mesh = dataFolder / "mesh.ply";
    fs::remove(mesh);
    FileWatch folder(dataFolder, run->pid());
    key("s");
    // Written whole under another name, then renamed: there, it is complete.
    return folder.waitFor([&] { return fs::exists(mesh); }, std::chrono::seconds(60));
}

size_t RunningProgram::countInOutput(const std::string& text) const { return count(run->output(), text); }

bool RunningProgram::waitForOutput(const std::string& text, int times, std::chrono::milliseconds limit) const {
    FileWatch output(run->outputFile(), run->pid());
    return output.waitFor([&] { return countInOutput(text) >= size_t(times); }, limit);
}

void RunningProgram::settle() const {
    // The program marks no end of its work: it is done once it has written nothing for
    // a few frames and its window shows the same picture before and after them.
    FileWatch output(run->outputFile(), run->pid());
    for (int round = 0; round < 100; ++round) {
        const std::string shown = windowPicture(windowId);
        output.waitForQuiet(kQuietFrames);
        if (windowPicture(windowId) == shown) return;
    }
}

int RunningProgram::quit() {
    key("Escape");
    if (!run->wait(std::chrono::seconds(30))) return -1;
    return run->exitStatus();
}
