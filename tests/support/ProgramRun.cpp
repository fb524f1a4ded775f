/*
 * Runs a program as a child through `posix_spawn`, with standard input from /dev/null and standard
 * output and error captured to files in a fresh temporary folder. `running()` is the one place the
 * child is reaped: it records the exit status or signal, which `wait`, `sendSignal` and `report`
 * then rely on. The destructor kills a child still alive, prints the report when the current test
 * has failed, and removes the folder. `runCommand` and `windowGeometry` run shell commands and
 * read xdotool's answers.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "TestSupport.h"

extern char** environ;

namespace {
constexpr auto kPollStep = std::chrono::milliseconds(20);
// Standard error is shown whole up to this size: a sanitizer's report with its stacks
// fits many times over; beyond it only the end, where a report at exit stands.
constexpr std::streamoff kErrorBytesShown = 256 * 1024;

// The last `limit` bytes of a file, and its whole size.
std::string tailOf(const std::filesystem::path& path, std::streamoff limit, std::streamoff* size) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    *size = in ? std::streamoff(in.tellg()) : 0;
    if (!in) return "";
    // For example, a 300000-byte file with a 262144-byte limit is read from byte 37856. `gcount`
    // trims the string if fewer bytes arrive.
    const std::streamoff start = *size > limit ? *size - limit : 0;
    in.seekg(start);
    std::string bytes(size_t(*size - start), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The last `count` lines of `text` (a last line without its line feed counts).
std::string lastLines(const std::string& text, size_t count) {
    // For "a\nb\nc\n" and a count of 2: the trailing feed moves `at` to 5, `rfind` finds 3 and
    // then 1, and "b\nc\n" is returned. With fewer lines than asked for, `rfind` gives npos and
    // the whole text is returned.
    size_t at = text.size();
    if (at > 0 && text[at - 1] == '\n') --at;
    for (size_t n = 0; n < count && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
    return at == std::string::npos || at == 0 ? text : text.substr(at + 1);
}

void withLineFeed(std::ostringstream& out, const std::string& text) {
    out << text;
    // Keeps the next "----" heading at the start of its own line.
    if (!text.empty() && text.back() != '\n') out << '\n';
}
}  // namespace

ProgramRun::ProgramRun(std::string program_, std::vector<std::string> arguments_,
                       std::map<std::string, std::string> environment_)
    : program(std::move(program_)), arguments(std::move(arguments_)), environment(std::move(environment_)) {}

ProgramRun::~ProgramRun() {
    // The kill is followed by a wait, so that the child is reaped. `killed` makes the report say
    // that the signal came from the test.
    if (child > 0 && !ended) {
        kill(child, SIGKILL);
        killed = true;
        wait(std::chrono::seconds(10));
    }
    // The test object (and so this run) goes while its test is still the current one.
    if (!captureDir.empty() && ::testing::Test::HasFailure()) std::cout << report() << std::flush;
    std::error_code error;
    if (!captureDir.empty()) std::filesystem::remove_all(captureDir, error);
}

bool ProgramRun::start() {
    std::string pattern = (std::filesystem::temp_directory_path() / "meshling-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    captureDir = pattern;
    std::string out = (captureDir / "stdout").string();
    std::string err = (captureDir / "stderr").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's reads from standard input get end of file.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> env;
    // Variables named in `environment` are dropped from the inherited set. A non-empty value adds
    // them back with the new value, so {"DISPLAY", ""} unsets DISPLAY.
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!environment.count(name)) env.push_back(entry);
    }
    for (auto& [name, value] : environment)
        if (!value.empty()) env.push_back(name + "=" + value);

    // argv and envp point into the strings' own buffers, which must stay unchanged until
    // `posix_spawn` returns. `posix_spawn` does not search PATH, so `program` must be a path.
    std::vector<char*> argv{program.data()};
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int result = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        child = -1;
        return false;
    }
    // Cleared, so that a later start does not carry the previous run's outcome. `status` stays -1
    // until a normal exit is seen.
    ended = false;
    status = -1;
    signalNumber = 0;
    return true;
}

bool ProgramRun::running() {
    if (child <= 0 || ended) return false;
    int raw = 0;
    // 0 means the child is still alive. A waitpid error also marks the run ended, but leaves
    // `status` at -1 and `signalNumber` at 0.
    pid_t done = waitpid(child, &raw, WNOHANG);
    if (done == 0) return true;
    ended = true;
    if (done == child) {
        if (WIFEXITED(raw)) status = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) signalNumber = WTERMSIG(raw);
    }
    return false;
}

bool ProgramRun::wait(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (running()) {
        // On the deadline the child is killed and reaped before returning false, so `ended` and
        // the signal are known to the report.
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            killed = true;
            while (running()) std::this_thread::sleep_for(kPollStep);
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    // False also when no child was ever started.
    return child > 0;
}

void ProgramRun::sendSignal(int signal) {
    // Checked so that no signal goes to a pid already reaped, which the system may have handed to
    // another process.
    if (child > 0 && !ended) kill(child, signal);
}

std::string ProgramRun::output() const { return captureDir.empty() ? "" : readFile(captureDir / "stdout"); }
std::string ProgramRun::errors() const { return captureDir.empty() ? "" : readFile(captureDir / "stderr"); }

std::string ProgramRun::report(size_t outputLines) const {
    const std::string name = std::filesystem::path(program).filename().string();
    std::ostringstream out;
    out << "---- " << name << " (pid " << child << ") ";
    // The heading names one of three states, for example "ended by signal 9 (...), sent by the
    // test" or "ended with exit status 1".
    if (!ended)
        out << "is still running";
    else if (signalNumber)
        out << "ended by signal " << signalNumber << " (" << strsignal(signalNumber) << ")"
            << (killed ? ", sent by the test" : "");
    else
        out << "ended with exit status " << status;
    out << " ----\n";

    std::streamoff size = 0;
    std::string errors = tailOf(captureDir / "stderr", kErrorBytesShown, &size);
    // For example, a 300000-byte error file is shown as "the last 262144 of 300000 bytes".
    if (size > kErrorBytesShown)
        out << "---- its standard error, the last " << kErrorBytesShown << " of " << size << " bytes ----\n";
    else
        out << "---- its standard error (" << size << " bytes) ----\n";
    withLineFeed(out, errors);

    // Enough bytes for the lines asked for, unless the lines are very long.
    std::string output = lastLines(tailOf(captureDir / "stdout", 64 * 1024, &size), outputLines);
    out << "---- the end of its standard output (" << size << " bytes in all) ----\n";
    withLineFeed(out, output);
    out << "---- end of " << name << " ----\n";
    return out.str();
}

unsigned long ProgramRun::findWindow(std::chrono::milliseconds limit) {
    // Polled rather than `search --sync`, which would wait on forever if the child died.
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::string command = "xdotool search --onlyvisible --pid " + std::to_string(child) + " 2>/dev/null";
    // Stops as soon as the child ends or the deadline passes, returning the first id that xdotool
    // prints, or 0 when none.
    while (running() && std::chrono::steady_clock::now() < deadline) {
        std::istringstream ids(runCommand(command));
        unsigned long id = 0;
        if (ids >> id) return id;
        std::this_thread::sleep_for(kPollStep);
    }
    return 0;
}

std::string runCommand(const std::string& command, int* exitCode) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (exitCode) *exitCode = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int raw = pclose(pipe);
    // `exitCode` is -1 when `popen` fails or the command did not exit normally, for example when
    // it was killed by a signal.
    if (exitCode) *exitCode = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

WindowGeometry windowGeometry(unsigned long window) {
    WindowGeometry geometry;
    int code = 0;
    std::istringstream lines(runCommand("xdotool getwindowgeometry --shell " + std::to_string(window), &code));
    if (code != 0) return geometry;
    std::string line;
    int seen = 0;
    // xdotool's --shell form prints NAME=value lines. Names other than X, Y, WIDTH and HEIGHT,
    // such as WINDOW, are skipped.
    while (std::getline(lines, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (name == "X") geometry.x = value, ++seen;
        if (name == "Y") geometry.y = value, ++seen;
        if (name == "WIDTH") geometry.width = value, ++seen;
        if (name == "HEIGHT") geometry.height = value, ++seen;
    }
    // Set only when all four values were read. On a failing command the returned geometry keeps
    // its defaults with `found` false.
    geometry.found = seen == 4;
    return geometry;
}
