#include "ofLog.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

ofLogLevel currentLevel = OF_LOG_NOTICE;

// Console sink: standard output is collected in our own buffer and written in large
// blocks; an error line first writes out what stands before it.
class ConsoleSink final : public of::priv::LogSink {
public:
    ConsoleSink() { buffer.reserve(kBlock * 2); }
    ~ConsoleSink() override { flush(); }

    void write(ofLogLevel level, std::string_view line) override {
        if (level >= OF_LOG_ERROR) {
            flush();
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
            return;
        }
        buffer.append(line);
        if (buffer.size() >= kBlock) flush();
    }

    void flush() override {
        if (!buffer.empty()) {
            std::fwrite(buffer.data(), 1, buffer.size(), stdout);
            buffer.clear();
        }
        std::fflush(stdout);
    }

private:
    static constexpr size_t kBlock = 1 << 16;
    std::string buffer;
};

ConsoleSink& consoleSink() {
    static ConsoleSink* sink = [] {
        auto* s = new ConsoleSink();  // never destroyed: lines may be written during exit
        std::atexit([] { of::priv::flushLog(); });
        return s;
    }();
    return *sink;
}

of::priv::LogSink* activeSink = nullptr;

of::priv::LogSink& sink() { return activeSink ? *activeSink : consoleSink(); }

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number writers put their text at `p` and return its end.
char* writeUnsigned(char* p, uint64_t value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* d = end;
    while (value >= 100) {
        const char* pair = kDigitPairs + (value % 100) * 2;
        value /= 100;
        *--d = pair[1];
        *--d = pair[0];
    }
    if (value >= 10) {
        const char* pair = kDigitPairs + value * 2;
        *--d = pair[1];
        *--d = pair[0];
    } else {
        *--d = char('0' + value);
    }
    std::memcpy(p, d, size_t(end - d));
    return p + (end - d);
}

char* writeSigned(char* p, long long value) {
    if (value < 0) {
        *p++ = '-';
        return writeUnsigned(p, uint64_t(0) - uint64_t(value));
    }
    return writeUnsigned(p, uint64_t(value));
}

// round(mantissa * 2^-shift * 10^6), ties to even.
template <class Wide>
uint64_t scaledFraction(uint64_t mantissa, int shift) {
    Wide product = Wide(mantissa) * 1000000u;
    Wide quotient = product >> shift;
    Wide remainder = product - (quotient << shift);
    Wide half = Wide(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1))) ++quotient;
    return uint64_t(quotient);
}

// "%f": six decimals, correctly rounded (ties to even, as the C library does in the
// default rounding mode). Exact for every finite double below 1e12, by integer
// arithmetic on the binary mantissa; anything else goes to snprintf.
// Needs room for 320 characters at `p`.
char* writeFixed6(char* p, double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e12) {
        return p + std::snprintf(p, 320, "%f", value);
    }
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = int((bits >> 52) & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    uint64_t scaled = 0;
    if (mantissa != 0) {
        // value = mantissa * 2^exponent; drop the mantissa's trailing zero bits, so that
        // values that came from a float fit 64-bit arithmetic.
        const int zeros = __builtin_ctzll(mantissa);
        mantissa >>= zeros;
        exponent += zeros;
        if (exponent >= 0) {
            scaled = (mantissa << exponent) * 1000000u;  // value < 1e12: no overflow
        } else if (-exponent >= 100) {
            scaled = 0;  // below 2^-27 after scaling: rounds to zero
        } else if (mantissa < (uint64_t(1) << 44) && -exponent < 64) {
            scaled = scaledFraction<uint64_t>(mantissa, -exponent);
        } else {
            scaled = scaledFraction<unsigned __int128>(mantissa, -exponent);
        }
    }
    if (negative) *p++ = '-';
    p = writeUnsigned(p, scaled / 1000000u);
    *p = '.';
    uint64_t rest = scaled % 1000000u;
    for (int i = 6; i >= 2; i -= 2) {
        const char* pair = kDigitPairs + (rest % 100) * 2;
        rest /= 100;
        p[i - 1] = pair[0];
        p[i] = pair[1];
    }
    return p + 7;
}

void appendPrefix(std::string& line, ofLogLevel level, std::string_view module) {
    line.push_back('[');
    line.append(ofGetLogLevelName(level), 7);
    line.append("] ", 2);
    if (!module.empty()) {
        line.append(module);
        line.append(": ", 2);
    }
}

}  // namespace

namespace of::priv {

void setLogSink(LogSink* newSink) {
    flushLog();
    activeSink = newSink;
}

void flushLog() { sink().flush(); }

void formatPrintf(std::string& out, const char* format, va_list args) {
    // Pieces are gathered in a local block and appended to `out` in one go.
    char block[1024];
    char* end = block;
    auto room = [&](size_t n) {
        if (size_t(block + sizeof block - end) < n) {
            out.append(block, size_t(end - block));
            end = block;
        }
    };
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t n = next ? size_t(next - p) : std::strlen(p);
            if (n > 256) {
                room(sizeof block);
                out.append(p, n);
            } else {
                room(n);
                std::memcpy(end, p, n);
                end += n;
            }
            p += n - 1;
            continue;
        }
        room(330);
        switch (p[1]) {
        case '%': *end++ = '%'; ++p; continue;
        case 'd':
        case 'i': end = writeSigned(end, va_arg(args, int)); ++p; continue;
        case 'u': end = writeUnsigned(end, va_arg(args, unsigned)); ++p; continue;
        case 'f': end = writeFixed6(end, va_arg(args, double)); ++p; continue;
        case 's': {
            const char* text = va_arg(args, const char*);
            room(sizeof block);
            out.append(text ? text : "(null)");
            ++p;
            continue;
        }
        default: {
            // Flags, widths and other conversions: let the C library format the rest.
            out.append(block, size_t(end - block));
            end = block;
            va_list copy;
            va_copy(copy, args);
            int n = std::vsnprintf(nullptr, 0, p, copy);
            va_end(copy);
            if (n > 0) {
                size_t start = out.size();
                out.resize(start + size_t(n) + 1);
                std::vsnprintf(&out[start], size_t(n) + 1, p, args);
                out.resize(start + size_t(n));
            }
            return;
        }
        }
    }
    out.append(block, size_t(end - block));
}

void logMessage(ofLogLevel level, std::string_view module, std::string_view message) {
    if (level < currentLevel || level >= OF_LOG_SILENT) return;
    thread_local std::string line;
    line.clear();
    appendPrefix(line, level, module);
    line.append(message);
    line.push_back('\n');
    sink().write(level, line);
}

void logFixed(ofLogLevel level, std::string_view text, double value) {
    if (level < currentLevel || level >= OF_LOG_SILENT) return;
    // The prefix, the text, up to 320 characters of number and the line feed.
    constexpr size_t kLongestText = 256;
    if (text.size() > kLongestText) {
        thread_local std::string line;
        line.clear();
        appendPrefix(line, level, {});
        line.append(text);
        char number[320];
        line.append(number, size_t(writeFixed6(number, value) - number));
        line.push_back('\n');
        sink().write(level, line);
        return;
    }
    char line[10 + kLongestText + 320 + 1];
    char* p = line;
    *p++ = '[';
    std::memcpy(p, ofGetLogLevelName(level), 7);
    p += 7;
    *p++ = ']';
    *p++ = ' ';
    std::memcpy(p, text.data(), text.size());
    p = writeFixed6(p + text.size(), value);
    *p++ = '\n';
    sink().write(level, std::string_view(line, size_t(p - line)));
}

}  // namespace of::priv

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }
ofLogLevel ofGetLogLevel() { return currentLevel; }

const char* ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "verbose";
    case OF_LOG_NOTICE: return "notice ";
    case OF_LOG_WARNING: return "warning";
    case OF_LOG_ERROR: return " error ";
    case OF_LOG_FATAL_ERROR: return " fatal ";
    case OF_LOG_SILENT: return "silent ";
    }
    return "";
}

ofLog::ofLog() = default;
ofLog::ofLog(ofLogLevel level_) : level(level_) {}
ofLog::ofLog(ofLogLevel level_, const std::string& message) : level(level_), printed(true) {
    of::priv::logMessage(level, {}, message);
}
ofLog::ofLog(ofLogLevel level_, const char* format, ...) : level(level_), printed(true) {
    if (level < currentLevel || level >= OF_LOG_SILENT) return;
    // The whole line is formatted in place: this form carries the heavy traffic.
    thread_local std::string line;
    line.clear();
    appendPrefix(line, level, {});
    va_list args;
    va_start(args, format);
    of::priv::formatPrintf(line, format, args);
    va_end(args);
    line.push_back('\n');
    sink().write(level, line);
}
ofLog::ofLog(ofLogLevel level_, const std::string& module_, WithModule) : level(level_), module(module_) {}
ofLog::~ofLog() {
    if (!printed) of::priv::logMessage(level, module, stream ? stream->str() : std::string());
}

#define OF_LOG_CLASS(Name, Level)                                                        \
    Name::Name(const std::string& module_) : ofLog(Level, module_, WithModule{}) {}              \
    Name::Name(const std::string& module_, const std::string& message) : ofLog(Level, module_, WithModule{}) { \
        *this << message;                                                                \
    }
OF_LOG_CLASS(ofLogVerbose, OF_LOG_VERBOSE)
OF_LOG_CLASS(ofLogNotice, OF_LOG_NOTICE)
OF_LOG_CLASS(ofLogWarning, OF_LOG_WARNING)
OF_LOG_CLASS(ofLogError, OF_LOG_ERROR)
OF_LOG_CLASS(ofLogFatalError, OF_LOG_FATAL_ERROR)
#undef OF_LOG_CLASS
