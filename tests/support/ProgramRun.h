#pragma once
// Runs a program as a child process with its standard output and error captured in
// files, waits for it with a bound, and finds its X window by process id. When the
// test that ran it has failed, its end, standard error and the last lines of its
// standard output are printed as it goes, so that a failure is read on first sight.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ProgramRun {
public:
    // `environment` entries replace or add variables of this process's environment;
    // an empty value removes the variable.
    explicit ProgramRun(std::string program, std::vector<std::string> arguments = {},
                        std::map<std::string, std::string> environment = {});
    // Kills the child if it still runs, prints the report below when the current test
    // has failed, and removes the captured output.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool start();
    pid_t pid() const { return child; }
    bool running();

    // Waits for the child to end; when it has not ended within `limit` it is killed
    // and false is returned.
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The exit status, or -1 when the child ended by a signal or has not ended.
    int exitStatus() const { return status; }
    // The signal that ended the child, 0 if none.
    int endSignal() const { return signalNumber; }

    void sendSignal(int signal);

    // Standard output and error as captured so far.
    std::string output() const;
    std::string errors() const;
    // Where standard output is captured, for runs whose output is too large to read whole.
    std::filesystem::path outputFile() const { return captureDir / "stdout"; }
    std::filesystem::path errorFile() const { return captureDir / "stderr"; }

    // How the child ended, its whole standard error (the tail when it is very long) and
    // the last `outputLines` lines of its standard output.
    std::string report(size_t outputLines = 40) const;

    // The id of the child's first visible window, 0 when none appears within `limit` or
    // the child ends first.
    unsigned long findWindow(std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    std::string program;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    std::filesystem::path captureDir;
    pid_t child = -1;
    bool ended = false;
    bool killed = false;  // by wait() at its limit, or by the destructor
    int status = -1;
    int signalNumber = 0;
};

// Runs a shell command and returns its standard output; `exitCode` gets its status.
std::string runCommand(const std::string& command, int* exitCode = nullptr);

// The geometry of an X window as xdotool reports it.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool found = false;
};
WindowGeometry windowGeometry(unsigned long window);
