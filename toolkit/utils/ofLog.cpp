#include "ofLog.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// "%f" as printf writes it in the default rounding mode (to nearest, ties to even), the
// only one the program uses. std::to_chars in fixed notation with precision 6 gives
// exactly that for every double; the longest text, that of -DBL_MAX, takes 317
// characters. It is slow for the "distance" lines, though, so the common case goes first:
// when value * 10^6 is exact (always so for a value that came from a float), rounding it
// to a whole number gives the six decimals. The text goes at `p`, which has room for
// kNumberRoom characters; the return value is its end.
constexpr size_t kNumberRoom = 330;

char* writeFixed6(char* p, double value) {
    const double scaled = value * 1e6;
    if (std::fabs(scaled) < 0x1p63 && std::fma(value, 1e6, -scaled) == 0.0) {
        uint64_t whole = uint64_t(std::llabs(std::llrint(scaled)));
        if (std::signbit(value)) *p++ = '-';
        p = std::to_chars(p, p + kNumberRoom, whole / 1000000u).ptr;
        *p = '.';
        whole %= 1000000u;
        for (int i = 6; i > 0; --i, whole /= 10) p[i] = char('0' + whole % 10);
        return p + 7;
    }
    return std::to_chars(p, p + kNumberRoom, value, std::chars_format::fixed, 6).ptr;
}

// A piece of a line: text, or a number in "%f" form written straight into the line.
struct Fixed6 {
    double value;
};
size_t room(std::string_view text) { return text.size(); }
size_t room(Fixed6) { return kNumberRoom; }
char* put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}
char* put(char* p, Fixed6 number) { return writeFixed6(p, number.value); }

// Every console line is made here: the prefix, the pieces of the message, the line feed.
// A line of common length is put together on the stack.
template <class... Pieces>
void writeLine(ofLogLevel level, std::string_view module, Pieces... pieces) {
    const size_t most = 1 + 7 + 2 + (module.empty() ? 0 : module.size() + 2) + (room(pieces) + ... + 0) + 1;
    char small[512];
    std::unique_ptr<char[]> large;
    char* const line = most <= sizeof small ? small : (large.reset(new char[most]), large.get());
    char* p = put(put(put(line, "["), std::string_view(ofGetLogLevelName(level), 7)), "] ");
    if (!module.empty()) p = put(put(p, module), ": ");
    ((p = put(p, pieces)), ...);
    *p++ = '\n';
    sink().write(level, std::string_view(line, size_t(p - line)));
}

bool shown(ofLogLevel level) { return level >= currentLevel && level < OF_LOG_SILENT; }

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

void logMessage(ofLogLevel level, std::string_view module, std::string_view message) {
    if (shown(level)) writeLine(level, module, message);
}

void logFixed(ofLogLevel level, std::string_view text, double value) {
    if (!shown(level)) return;
    writeLine(level, {}, text, Fixed6{value});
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
    if (!shown(level)) return;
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
    // Any other format is the C library's.
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char text[256];
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) {
        writeLine(level, {}, std::string_view());  // a conversion the C library refused
    } else if (size_t(n) < sizeof text) {
        writeLine(level, {}, std::string_view(text, size_t(n)));
    } else {
        std::string longer(size_t(n) + 1, '\0');
        std::vsnprintf(longer.data(), longer.size(), format, again);
        longer.pop_back();
        writeLine(level, {}, longer);
    }
    va_end(again);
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
