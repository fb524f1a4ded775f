// What a test that starts a program shows of it when it fails: how it ended, its
// standard error and the end of its standard output.
#include <gtest/gtest.h>

#include <csignal>

#include "ProgramRun.h"

namespace {

TEST(ProgramRunReport, ShowsTheExitStatusTheWholeStandardErrorAndTheLastLines) {
    ProgramRun run("/bin/sh", {"-c", "i=1; while [ $i -le 100 ]; do echo line $i; i=$((i+1)); done; "
                                     "echo 'first error' >&2; printf 'last error' >&2; exit 23"});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.wait());
    const std::string report = run.report(40);
    EXPECT_NE(report.find("ended with exit status 23"), std::string::npos) << report;
    // The report must end the unterminated "last error" with a newline.
    EXPECT_NE(report.find("first error\nlast error\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nline 61\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nline 100\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("line 60\n"), std::string::npos) << report;
}

TEST(ProgramRunReport, SaysWhichSignalEndedItAndWhetherTheTestSentIt) {
    ProgramRun run("/bin/sh", {"-c", "echo started; exec sleep 30"});
    ASSERT_TRUE(run.start());
    // `sleep 30` outlasts the 300 ms wait, so wait returns false. The report is then expected to
    // show SIGKILL as sent by the test.
    EXPECT_FALSE(run.wait(std::chrono::milliseconds(300)));
    const std::string report = run.report();
    EXPECT_NE(report.find("ended by signal " + std::to_string(SIGKILL)), std::string::npos) << report;
    EXPECT_NE(report.find("sent by the test"), std::string::npos) << report;
    // Only "started" went to standard output, so the error section is expected to be empty, "(0
    // bytes)".
    EXPECT_NE(report.find("(0 bytes) ----\n---- the end of its standard output"), std::string::npos) << report;

    // The shell signals itself, so here the report names SIGTERM with its description and does not
    // say the test sent it.
    ProgramRun other("/bin/sh", {"-c", "kill -TERM $$"});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.wait());
    EXPECT_NE(other.report().find("ended by signal " + std::to_string(SIGTERM) + " (Terminated) ----"),
              std::string::npos)
        << other.report();
}

}  // namespace
