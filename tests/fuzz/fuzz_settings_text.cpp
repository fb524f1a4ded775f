// The text forms of the settings values on arbitrary text: the int reader agrees with
// strtol clamped to the int range, the first colour channel is the low byte of that int,
// and the text form of whatever was read reads back to the same value.

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "ofParameter.h"

namespace {

using Color = ofColor_<unsigned char>;

// The C library's reading of a leading decimal int, held to the int range.
int referenceInt(const std::string& text) {
    errno = 0;
    const long long read = std::strtoll(text.c_str(), nullptr, 10);
    if (read < INT_MIN) return INT_MIN;
    if (read > INT_MAX) return INT_MAX;
    return int(read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const int value = of::priv::intFromText(text);
    // strtoll stops at a NUL byte, our reader at anything that is not a digit: the same
    // place, since NUL is neither space nor digit.
    FUZZ_CHECK(value == referenceInt(text));
    FUZZ_CHECK(of::priv::intFromText(of::priv::toText(value)) == value);
    FUZZ_CHECK(of::priv::intFromText(" \t" + of::priv::toText(value) + ", 7") == value);

    const Color color = of::priv::colorFromText(text);
    FUZZ_CHECK(color.r == static_cast<unsigned char>(value));
    const std::string colorText = of::priv::toText(color);
    FUZZ_CHECK(of::priv::colorFromText(colorText) == color);
    // A text that ends early repeats its last channel: the red channel alone fills all four.
    const Color repeated = of::priv::colorFromText(std::to_string(int(color.r)));
    FUZZ_CHECK(repeated == Color(color.r, color.r, color.r, color.r));
    return 0;
}
