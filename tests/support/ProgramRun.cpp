#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "TestSupport.h"

extern char** environ;

namespace {
constexpr auto kPollStep = std::chrono::milliseconds(20);
}

ProgramRun::ProgramRun(std::string program_, std::vector<std::string> arguments_,
                       std::map<std::string, std::string> environment_)
    : program(std::move(program_)), arguments(std::move(arguments_)), environment(std::move(environment_)) {}

ProgramRun::~ProgramRun() {
    if (child > 0 && !ended) {
        kill(child, SIGKILL);
        wait(std::chrono::seconds(10));
    }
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
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!environment.count(name)) env.push_back(entry);
    }
    for (auto& [name, value] : environment)
        if (!value.empty()) env.push_back(name + "=" + value);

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
    ended = false;
    status = -1;
    signalNumber = 0;
    return true;
}

bool ProgramRun::running() {
    if (child <= 0 || ended) return false;
    int raw = 0;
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
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            while (running()) std::this_thread::sleep_for(kPollStep);
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return child > 0;
}

void ProgramRun::sendSignal(int signal) {
    if (child > 0 && !ended) kill(child, signal);
}

std::string ProgramRun::output() const { return captureDir.empty() ? "" : readFile(captureDir / "stdout"); }
std::string ProgramRun::errors() const { return captureDir.empty() ? "" : readFile(captureDir / "stderr"); }

unsigned long ProgramRun::findWindow(std::chrono::milliseconds limit) {
    // Polled rather than `search --sync`, which would wait on forever if the child died.
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::string command = "xdotool search --onlyvisible --pid " + std::to_string(child) + " 2>/dev/null";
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
    geometry.found = seen == 4;
    return geometry;
}
