// The tests' main: every test starts and ends with the toolkit as a fresh process has
// it, before its fixture is made and after it is gone, so no test inherits another's
// window, events, renderer, log settings, clock or data folder.
#include <gtest/gtest.h>

#include "ofToolkitState.h"

namespace {
class ToolkitReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { of::priv::resetToolkitState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { of::priv::resetToolkitState(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ToolkitReset);
    return RUN_ALL_TESTS();
}
