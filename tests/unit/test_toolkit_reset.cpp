// What the toolkit reset puts back of the process the toolkit runs in: the handlers of the
// termination signals, which ofSetupOpenGL installs.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iterator>

#include "ofMainLoop.h"
#include "ofToolkitState.h"

namespace {

void handlerOfItsOwn(int) {}

void (*handlerOf(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(ToolkitReset, PutsBackTheSignalHandlersTheProcessHadBeforeTheWindows) {
    // What a process may have set before the toolkit's first window: its own handler, the
    // signal ignored, or the default.
    const struct {
        int signal;
        void (*handler)(int);
    } before[] = {{SIGTERM, handlerOfItsOwn}, {SIGQUIT, SIG_IGN}, {SIGINT, SIG_DFL}, {SIGHUP, handlerOfItsOwn},
                  {SIGABRT, SIG_DFL}};
    struct sigaction saved[std::size(before)];
    for (size_t i = 0; i < std::size(before); ++i) {
        sigaction(before[i].signal, nullptr, &saved[i]);
        std::signal(before[i].signal, before[i].handler);
    }

    // Two windows: the second install must not take the first one's handlers for the process's.
    of::priv::setWindowFactory(of::priv::makeNoWindow);
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    for (const auto& b : before)
        ASSERT_NE(handlerOf(b.signal), b.handler) << "ofSetupOpenGL installed no handler of " << strsignal(b.signal);

    of::priv::resetToolkitState();
    for (const auto& b : before) EXPECT_EQ(handlerOf(b.signal), b.handler) << strsignal(b.signal);

    for (size_t i = 0; i < std::size(before); ++i) sigaction(before[i].signal, &saved[i], nullptr);
}

}  // namespace
