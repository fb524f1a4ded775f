// The toolkit's millisecond clock and what the toolkit reset does to it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ofToolkitState.h"
#include "ofUtils.h"

namespace {

TEST(Clock, ResetStartsItAfreshWithoutItsOverride) {
    // An override holds until the reset.
    of::priv::setElapsedTimeMillisOverride(1u << 30);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 1u << 30);
    of::priv::resetToolkitState();
    EXPECT_LT(ofGetElapsedTimeMillis(), 1u << 30);

    // Once the clock has run a while, a reset gives it a new origin: it shows no more
    // than the time since just before the reset, as in a process that starts then.
    while (ofGetElapsedTimeMillis() < 50) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto beforeReset = std::chrono::steady_clock::now();
    of::priv::resetToolkitState();
    const uint64_t shown = ofGetElapsedTimeMillis();
    const auto sinceReset = std::chrono::steady_clock::now() - beforeReset;
    EXPECT_LE(shown, uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(sinceReset).count()));
}

}  // namespace
