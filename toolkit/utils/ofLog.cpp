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

void appendUnsigned(std::string& out, uint64_t value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) out.push_back(digits[--n]);
}

void appendSigned(std::string& out, long long value) {
    if (value < 0) {
        out.push_back('-');
        appendUnsigned(out, uint64_t(0) - uint64_t(value));
    } else {
        appendUnsigned(out, uint64_t(value));
    }
}

// "%f": six decimals, correctly rounded (ties to even, as the C library does in the
// default rounding mode). Exact for every finite double below 1e12, by integer
// arithmetic on the binary mantissa; anything else goes to snprintf.
void appendFixed6(std::string& out, double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e12) {
        char text[512];
        int n = std::snprintf(text, sizeof text, "%f", value);
        out.append(text, size_t(n));
        return;
    }
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool negative = bits >> 63;
    int biased = int((bits >> 52) & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    // value = mantissa * 2^exponent; scaled = round(value * 10^6)
    uint64_t scaled;
    if (exponent >= 0) {
        scaled = (mantissa << exponent) * 1000000u;  // value < 1e12, so no overflow
    } else {
        int shift = -exponent;
        unsigned __int128 product = (unsigned __int128)mantissa * 1000000u;  // < 2^73
        if (shift >= 100) {
            scaled = 0;  // below 2^-27 after scaling: rounds to zero
        } else {
            unsigned __int128 quotient = product >> shift;
            unsigned __int128 remainder = product - (quotient << shift);
            unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
            if (remainder > half || (remainder == half && (quotient & 1))) ++quotient;
            scaled = uint64_t(quotient);
        }
    }
    if (negative) out.push_back('-');
    appendUnsigned(out, scaled / 1000000u);
    out.push_back('.');
    char fraction[6];
    uint64_t rest = scaled % 1000000u;
    for (int i = 5; i >= 0; --i) {
        fraction[i] = char('0' + rest % 10);
        rest /= 10;
    }
    out.append(fraction, 6);
}

}  // namespace

namespace of::priv {

void setLogSink(LogSink* newSink) {
    flushLog();
    activeSink = newSink;
}

void flushLog() { sink().flush(); }

void formatPrintf(std::string& out, const char* format, va_list args) {
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            const char* end = std::strchr(p, '%');
            size_t n = end ? size_t(end - p) : std::strlen(p);
            out.append(p, n);
            p += n - 1;
            continue;
        }
        char conversion = p[1];
        switch (conversion) {
        case '%': out.push_back('%'); ++p; continue;
        case 'd':
        case 'i': appendSigned(out, va_arg(args, int)); ++p; continue;
        case 'u': appendUnsigned(out, va_arg(args, unsigned)); ++p; continue;
        case 'f': appendFixed6(out, va_arg(args, double)); ++p; continue;
        case 's': {
            const char* s = va_arg(args, const char*);
            out.append(s ? s : "(null)");
            ++p;
            continue;
        }
        default: {
            // Flags, widths and other conversions: let the C library format the rest.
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
}

void logMessage(ofLogLevel level, std::string_view module, std::string_view message) {
    if (level < currentLevel || level >= OF_LOG_SILENT) return;
    thread_local std::string line;
    line.clear();
    line.push_back('[');
    line.append(ofGetLogLevelName(level));
    line.append("] ");
    if (!module.empty()) {
        line.append(module);
        line.append(": ");
    }
    line.append(message);
    line.push_back('\n');
    sink().write(level, line);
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
    if (level < currentLevel) return;
    thread_local std::string message;
    message.clear();
    va_list args;
    va_start(args, format);
    of::priv::formatPrintf(message, format, args);
    va_end(args);
    of::priv::logMessage(level, {}, message);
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
