#pragma once
// Logging: one console line per message, "[" level "] " optional "module: " message.
// Notice, verbose and warning lines go to standard output, error and fatal lines to
// standard error, in the order written. Output is buffered and flushed at the end of
// every frame and before any error line, so that heavy notice traffic costs little.

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT
};

void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();
// The bracketed name: "verbose", "notice ", "warning", " error ", " fatal ".
const char* ofGetLogLevelName(ofLogLevel level);

class ofLog {
public:
    ofLog();
    explicit ofLog(ofLogLevel level);
    ofLog(ofLogLevel level, const std::string& message);
    ofLog(ofLogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;
    virtual ~ofLog();

    template <class T>
    ofLog& operator<<(const T& value) {
        if (!stream) stream = std::make_unique<std::ostringstream>();
        *stream << value;
        return *this;
    }

protected:
    struct WithModule {};
    ofLog(ofLogLevel level, const std::string& module, WithModule);
    ofLogLevel level = OF_LOG_NOTICE;
    std::string module;
    // Made at the first <<, so that the printf form costs no stream.
    std::unique_ptr<std::ostringstream> stream;
    bool printed = false;
};

// The single argument of these is the module name; the message follows with <<,
// or comes as the second argument.
class ofLogVerbose : public ofLog {
public:
    explicit ofLogVerbose(const std::string& module = "");
    ofLogVerbose(const std::string& module, const std::string& message);
};
class ofLogNotice : public ofLog {
public:
    explicit ofLogNotice(const std::string& module = "");
    ofLogNotice(const std::string& module, const std::string& message);
};
class ofLogWarning : public ofLog {
public:
    explicit ofLogWarning(const std::string& module = "");
    ofLogWarning(const std::string& module, const std::string& message);
};
class ofLogError : public ofLog {
public:
    explicit ofLogError(const std::string& module = "");
    ofLogError(const std::string& module, const std::string& message);
};
class ofLogFatalError : public ofLog {
public:
    explicit ofLogFatalError(const std::string& module = "");
    ofLogFatalError(const std::string& module, const std::string& message);
};

namespace of::priv {

// Where finished console lines go. The default writes to the console; tests swap in
// their own to compare exact lines. `line` holds the whole line with its line feed.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(ofLogLevel level, std::string_view line) = 0;
    virtual void flush() {}
};

// nullptr restores the console sink.
void setLogSink(LogSink* sink);
// The console sink, written out, at the default level (notice).
void resetLog();
// Writes out whatever the console sink still buffers.
void flushLog();
// Formats and emits one line; the common path of every ofLog form.
void logMessage(ofLogLevel level, std::string_view module, std::string_view message);
// Emits the line of ofLog(level, "<text>%f", value) without parsing a format; the
// printf form takes this way for that shape. The number is the one printf writes in the
// default rounding mode, the only one the program uses.
void logFixed(ofLogLevel level, std::string_view text, double value);

}  // namespace of::priv
