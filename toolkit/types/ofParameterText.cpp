// Text forms of parameter values as the settings file holds them. The readers are
// written by hand rather than with streams so that the result doesn't depend on the
// locale and every malformed text has one defined outcome.

#include <climits>
#include <string>

#include "ofParameter.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

enum class ReadResult { Number, NoNumber, OutOfRange };

// Skips whitespace, then reads an optional sign and decimal digits starting at `pos`,
// leaving `pos` after the last digit. Without digits `value` is 0; beyond the int range
// it is the nearest limit.
ReadResult readInt(const std::string& text, size_t& pos, int& value) {
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    size_t start = pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !isDigit(text[pos])) {
        pos = start;
        value = 0;
        return ReadResult::NoNumber;
    }
    // Accumulated as a negative number, whose range reaches INT_MIN.
    long long magnitude = 0;
    bool overflow = false;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        if (!overflow) {
            magnitude = magnitude * 10 + (text[pos] - '0');
            if (magnitude > static_cast<long long>(INT_MAX) + 1) overflow = true;
        }
    }
    if (negative) {
        if (overflow) {
            value = INT_MIN;
            return ReadResult::OutOfRange;
        }
        value = static_cast<int>(-magnitude);
        return ReadResult::Number;
    }
    if (overflow || magnitude > INT_MAX) {
        value = INT_MAX;
        return ReadResult::OutOfRange;
    }
    value = static_cast<int>(magnitude);
    return ReadResult::Number;
}

}  // namespace

namespace of::priv {

std::string toText(int value) { return std::to_string(value); }

std::string toText(const ofColor_<unsigned char>& value) {
    return std::to_string(int(value.r)) + ", " + std::to_string(int(value.g)) + ", " +
           std::to_string(int(value.b)) + ", " + std::to_string(int(value.a));
}

int intFromText(const std::string& text) {
    size_t pos = 0;
    int value = 0;
    readInt(text, pos, value);
    return value;
}

ofColor_<unsigned char> colorFromText(const std::string& text) {
    unsigned char channels[4] = {0, 0, 0, 0};
    unsigned char last = 0;
    size_t pos = 0;
    bool reading = true;
    for (int i = 0; i < 4; ++i) {
        if (reading) {
            size_t before = pos;
            while (before < text.size() && isSpace(text[before])) ++before;
            if (before >= text.size()) {
                // The end of the text: this channel and the rest repeat the last value.
                reading = false;
            } else {
                int value = 0;
                ReadResult result = readInt(text, pos, value);
                last = static_cast<unsigned char>(value);  // the low 8 bits
                if (result != ReadResult::Number) reading = false;
                // One separator follows each of r, g and b, whatever it is.
                if (reading && i < 3 && pos < text.size()) ++pos;
            }
        }
        channels[i] = last;
    }
    return ofColor_<unsigned char>(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace of::priv
