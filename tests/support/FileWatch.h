#pragma once
// Waits on a file that another process writes, such as a program's captured output, or
// on a folder that it writes files into, woken by the kernel at each write (inotify)
// rather than by a timer, and at the end of the process that writes, when one is named.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

class FileWatch {
public:
    // `writer`, when given, is the process whose end also ends a wait.
    explicit FileWatch(const std::filesystem::path& file, pid_t writer = 0);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Waits until `done()` holds, asked at once and after each write; false when it
    // still does not after `limit` or after the writer has ended.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Waits until nothing has been written for `quiet`; false when the writes go on
    // past `limit`. True at once when the writer has ended.
    bool waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
    // Waits up to `limit` for a write; false when none came or the writer has ended.
    bool nextWrite(std::chrono::milliseconds limit);
    int changes = -1;  // inotify
    int process = -1;  // pidfd of the writer
    bool writerEnded = false;
};
