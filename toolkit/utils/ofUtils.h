#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Upper-cases code point by code point under the named locale ("" is the user's).
std::string ofToUpper(const std::string& text, const std::string& locale = "");

// Milliseconds since the toolkit started (or its state was last reset).
uint64_t ofGetElapsedTimeMillis();
// The number of frames begun so far.
uint64_t ofGetFrameNum();

namespace of::priv {
void incrementFrameNum();
void resetFrameNum();
// Tests pin the clock; std::nullopt returns to the real one.
void setElapsedTimeMillisOverride(std::optional<uint64_t> millis);
// The real clock with a new origin, as at start.
void resetClock();
}  // namespace of::priv
