/*
 * Watches a file by pairing an inotify descriptor with an optional pidfd for the writer process,
 * and polls the two together. `nextWrite` is the one wait that both public waits build on.
 * `writerEnded` is set once, when the pidfd becomes readable, and from then on every wait returns
 * at once instead of polling.
 */
#include "FileWatch.h"

#include <errno.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// Clamped at zero because `poll` treats a negative timeout as waiting forever; a deadline already
// past must mean an immediate return.
std::chrono::milliseconds until(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}
}  // namespace

FileWatch::FileWatch(const std::filesystem::path& file, pid_t writer) {
    changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (changes >= 0) inotify_add_watch(changes, file.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO);
    // `process` stays -1 when no writer is named or `pidfd_open` fails; `nextWrite` then polls the
    // inotify descriptor alone.
    if (writer > 0) process = int(syscall(SYS_pidfd_open, writer, 0));
}

FileWatch::~FileWatch() {
    if (changes >= 0) close(changes);
    if (process >= 0) close(process);
}

bool FileWatch::nextWrite(std::chrono::milliseconds limit) {
    if (writerEnded) return false;
    pollfd waits[2] = {{changes, POLLIN, 0}, {process, POLLIN, 0}};
    const int ready = poll(waits, process >= 0 ? 2 : 1, int(limit.count()));
    if (ready < 0) return errno == EINTR;  // a signal: look again
    if (ready == 0) return false;
    if (waits[1].revents & POLLIN) writerEnded = true;
    if (!(waits[0].revents & POLLIN)) return false;
    // Every queued event is drained, so that the next poll sleeps until a new write rather than
    // waking on old ones. The descriptor is non-blocking, so `read` fails instead of waiting once
    // the queue is empty.
    char events[4096];
    while (read(changes, events, sizeof events) > 0) {
    }
    return true;
}

bool FileWatch::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        // `done()` is asked one last time, so a condition met by the final write, or just as the
        // writer ended, still counts.
        if (writerEnded || until(end).count() == 0) return done();
        nextWrite(until(end));
    }
    return true;
}

bool FileWatch::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        if (writerEnded) return true;
        // A quiet spell can't be proved in less time than `quiet`. For example, with quiet 200 ms
        // and 150 ms left, the wait reports false.
        if (until(end) < quiet) return false;
        if (!nextWrite(quiet)) return true;
    }
}
