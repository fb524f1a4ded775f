#include "ofLog.h"

#include <charconv>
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

// The number writers put their text at `p`, which has room for kNumberRoom characters,
// and return its end.
constexpr size_t kNumberRoom = 330;

template <class Number>
char* writeInteger(char* p, Number value) {
    return std::to_chars(p, p + kNumberRoom, value).ptr;
}

// "%f". std::to_chars in fixed notation with precision 6 gives exactly what printf gives,
// for every double (the longest, -DBL_MAX, takes 317 characters). It is slow for the
// "distance" lines, though, so the common case goes first: when value * 10^6 is exact
// (always so for a value that came from a float), rounding it to a whole number in the
// current rounding mode, as printf rounds, gives the six decimals.
char* writeFixed6(char* p, double value) {
    const double scaled = value * 1e6;
    if (std::fabs(scaled) < 0x1p63 && std::fma(value, 1e6, -scaled) == 0.0) {
        uint64_t whole = uint64_t(std::llabs(std::llrint(scaled)));
        if (std::signbit(value)) *p++ = '-';
        p = writeInteger(p, whole / 1000000u);
        *p = '.';
        whole %= 1000000u;
        for (int i = 6; i > 0; --i, whole /= 10) p[i] = char('0' + whole % 10);
        return p + 7;
    }
    return std::to_chars(p, p + kNumberRoom, value, std::chars_format::fixed, 6).ptr;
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

void resetLog() {
    setLogSink(nullptr);
    flushLog();
    currentLevel = OF_LOG_NOTICE;
}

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
        room(kNumberRoom);
        switch (p[1]) {
        case '%': *end++ = '%'; ++p; continue;
        case 'd':
        case 'i': end = writeInteger(end, va_arg(args, int)); ++p; continue;
        case 'u': end = writeInteger(end, va_arg(args, unsigned)); ++p; continue;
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
    // On the stack: the prefix, the text, the number and the line feed. A longer text
    // goes the common way.
    constexpr size_t kLongestText = 256;
    if (text.size() > kLongestText) {
        std::string message(text);
        char number[kNumberRoom];
        message.append(number, size_t(writeFixed6(number, value) - number));
        logMessage(level, {}, message);
        return;
    }
    char line[10 + kLongestText + kNumberRoom + 1];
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
    va_list args;
    // Plain text and one "%f" at its end, as in a full build's "distance" lines, which
    // come by the hundred thousand: no format to parse, no string to pass through.
    const char* percent = std::strchr(format, '%');
    if (percent && percent[1] == 'f' && percent[2] == '\0') {
        va_start(args, format);
        const double value = va_arg(args, double);
        va_end(args);
        of::priv::logFixed(level, std::string_view(format, size_t(percent - format)), value);
        return;
    }
    // Otherwise the whole line is formatted in place.
    thread_local std::string line;
    line.clear();
    appendPrefix(line, level, {});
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
