// Console lines: their format, their streams, the printf form and its fast path.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "TestSupport.h"
#include "ofLog.h"

namespace {

// Module forms put "module: " between the level tag and the text. Only the error and fatal lines
// are marked for standard error. The std::string overload prints its "%" as it stands instead of
// reading it as a format.
TEST(Log, LineFormatPerLevelAndModule) {
    LogCapture log;
    ofSetLogLevel(OF_LOG_VERBOSE);
    ofLog(OF_LOG_NOTICE, "distance %f", 5.0);
    ofLogVerbose() << "User hit cancel";
    ofLogWarning("ofXml", "setTo(): empty document");
    ofLogError("ofImage") << "loadImage(): couldn't load image from \"" << "x.jpg" << "\"";
    ofLogFatalError("m", "bad");
    ofLog(OF_LOG_NOTICE, std::string("50% plain"));
    ASSERT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "[notice ] distance 5.000000",
                               "[verbose] User hit cancel",
                               "[warning] ofXml: setTo(): empty document",
                               "[ error ] ofImage: loadImage(): couldn't load image from \"x.jpg\"",
                               "[ fatal ] m: bad",
                               "[notice ] 50% plain",
                           }));
    std::vector<bool> toError;
    for (auto& l : log.lines) toError.push_back(l.toStandardError);
    EXPECT_EQ(toError, (std::vector<bool>{false, false, false, true, true, false}));
}

TEST(Log, DefaultLevelIsNoticeAndHidesVerbose) {
    EXPECT_EQ(ofGetLogLevel(), OF_LOG_NOTICE);
    LogCapture log;
    ofLogVerbose() << "hidden";
    ofLog(OF_LOG_VERBOSE, "hidden %d", 1);
    EXPECT_TRUE(log.lines.empty());
}

// The format attribute has the compiler check each call's arguments against its format string, as
// it does for printf.
std::string viaLibrary(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string viaLibrary(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a copy is taken beforehand for the second call, which
    // does the writing.
    va_copy(again, args);
    // With a null buffer vsnprintf returns the length without the terminator. One more byte makes
    // room for the '\0' that the second call writes.
    std::string out(size_t(std::vsnprintf(nullptr, 0, format, args)) + 1, '\0');
    va_end(args);
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    // Drops that terminator so the string holds only the formatted characters.
    out.pop_back();
    return out;
}

// Keeps the last line as the sink receives it, line feed included.
class LastLine : public of::priv::LogSink {
public:
    // The sink installs itself on construction and removes itself on destruction, so it catches
    // lines only while it is in scope. Each write overwrites text, so only the latest line is
    // kept.
    LastLine() { of::priv::setLogSink(this); }
    ~LastLine() override { of::priv::setLogSink(nullptr); }
    void write(ofLogLevel, std::string_view line) override {
        text.assign(line);
        ++count;
    }
    std::string text;
    int count = 0;
};

TEST(Log, FixedLineIsThePrefixTextAndPrintfsNumber) {
    // Exact ties (x / 128 ends in 5 at the seventh decimal), carries, zeros of both signs,
    // the smallest and largest doubles, both sides of the largest value formatted by whole
    // numbers, infinities and NaNs of both signs.
    const double values[] = {0.0, -0.0, 5.0, 14.142136, 1.0 / 128, 3.0 / 128, -5.0 / 128, 0.0000005, 0.0000015,
                             0.0000025, 0.5, 1.5, 2.5, -0.4999995, 1.0 / 3, 999999.9999995, -2.5e-7, -1e-300,
                             123456789.125, 7.0710678118654755, 1e11 + 0.5, 1e13, 0x1p63 / 1e6,
                             std::nextafter(0x1p63, 0.0) / 1e6, std::nextafter(0x1p63 / 1e6, INFINITY),
                             0x1p43 + 0.5, 0x1p53, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN,
                             INFINITY, -INFINITY, NAN, -NAN};
    const std::string longText(300, 'x');
    LastLine sink;
    ofSetLogLevel(OF_LOG_VERBOSE);
    int written = 0;
    // Each call must reach the sink exactly once, checked by count matching the running total. The
    // line must be the level tag, a space, the text, the C library's "%f" of the value and a line
    // feed.
    auto check = [&](ofLogLevel level, const std::string& text, double v) {
        of::priv::logFixed(level, text, v);
        ++written;
        return sink.count == written &&
               sink.text == "[" + std::string(ofGetLogLevelName(level)) + "] " + text + viaLibrary("%f", v) + "\n";
    };
    // Every value is tried at three levels, each with a short, an empty and a 300-character text.
    for (double v : values)
        for (ofLogLevel level : {OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_ERROR})
            for (const std::string& text : {std::string("distance "), std::string(), longText})
                EXPECT_TRUE(check(level, text, v)) << v << " gave " << sink.text;
    // The distances of the joins come from floats; other doubles from any bit pattern.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(0.0f, 30.0f);
    // These are floats between 0 and 30 widened to double, the kind of value the distances of the
    // joins are.
    for (int i = 0; i < 200000; ++i) {
        const double v = double(any(random));
        ASSERT_TRUE(check(OF_LOG_NOTICE, "distance ", v)) << v << " gave " << sink.text;
    }
    std::mt19937_64 anyBits(7);
    for (int i = 0; i < 50000; ++i) {
        const uint64_t bits = anyBits();
        double v;
        // Copying the 64 random bits into a double reaches every class of value, including
        // subnormals, infinities and NaNs.
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_TRUE(check(OF_LOG_NOTICE, "distance ", v)) << v << " gave " << sink.text;
        // The top 53 bits form an integer that a double holds exactly. Scaling by 2 to the minus 0
        // to 79 moves it into binary fractions. For example, bits % 80 == 3 divides it by 8.
        v = std::ldexp(double(bits >> 11), -int(bits % 80));
        ASSERT_TRUE(check(OF_LOG_NOTICE, "distance ", v)) << v << " gave " << sink.text;
    }
    // Below the level, and at the level that hides everything: nothing.
    ofSetLogLevel(OF_LOG_WARNING);
    // NOTICE is below the WARNING level and SILENT is never written, so the sink's count must stay
    // at written.
    of::priv::logFixed(OF_LOG_NOTICE, "distance ", 15.0);
    of::priv::logFixed(OF_LOG_SILENT, "distance ", 15.0);
    EXPECT_EQ(sink.count, written);
}

// Sends one notice line through the variadic ofLog and returns it as the sink received it. The
// local sink goes away when the function returns.
template <class... Args>
std::string printfLine(const char* format, Args... args) {
    LastLine sink;
    ofLog(OF_LOG_NOTICE, format, args...);
    return sink.text;
}

TEST(Log, PrintfFormIsTheCLibrarys) {
    const std::string wide(1000, 'w');
    struct Case {
        std::string line, library;
    } cases[] = {
        // The shape of the "distance" lines, and near misses of it.
        {printfLine("distance %f", 14.142136), viaLibrary("distance %f", 14.142136)},
        {printfLine("%f", -0.0), viaLibrary("%f", -0.0)},
        {printfLine("%f done", 2.5), viaLibrary("%f done", 2.5)},
        {printfLine("%d %f", 3, 2.5), viaLibrary("%d %f", 3, 2.5)},
        {printfLine("100%% %f", 0.5), viaLibrary("100%% %f", 0.5)},
        {printfLine("%.2f", 2.345), viaLibrary("%.2f", 2.345)},
        // The program's other lines.
        {printfLine("%d : %d", 1000, 1000), viaLibrary("%d : %d", 1000, 1000)},
        {printfLine("Changed summit: %d, %d, %d", 0, 128, 255), viaLibrary("Changed summit: %d, %d, %d", 0, 128, 255)},
        {printfLine("%d / %f = %f,  %d / %f = %f", 1000, 200.0, 5.0, 1000, 200.0, 5.0),
         viaLibrary("%d / %f = %f,  %d / %f = %f", 1000, 200.0, 5.0, 1000, 200.0, 5.0)},
        {printfLine("%d %d, %d %d", 0, -7, 200, 200), viaLibrary("%d %d, %d %d", 0, -7, 200, 200)},
        // Whatever else printf knows, and a line longer than any of those.
        {printfLine("%d %i %u", INT_MIN, INT_MAX, UINT_MAX), viaLibrary("%d %i %u", INT_MIN, INT_MAX, UINT_MAX)},
        {printfLine("%s %u %% %5.2f %x %e %g %c", "a", 3u, 2.5, 255, 1e-300, DBL_MAX, 'z'),
         viaLibrary("%s %u %% %5.2f %x %e %g %c", "a", 3u, 2.5, 255, 1e-300, DBL_MAX, 'z')},
        {printfLine("<%s> %f", wide.c_str(), -DBL_MAX), viaLibrary("<%s> %f", wide.c_str(), -DBL_MAX)},
    };
    // Each case must equal the C library's formatting of the same format and arguments, behind the
    // notice tag and before a line feed.
    for (const Case& c : cases) EXPECT_EQ(c.line, "[notice ] " + c.library + "\n");
    // A format with no conversion at all.
    LastLine sink;
    ofLog(OF_LOG_NOTICE, "colourChanging");
    EXPECT_EQ(sink.text, "[notice ] colourChanging\n");
}

}  // namespace
