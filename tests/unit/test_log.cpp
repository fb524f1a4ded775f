// Console lines: their format, their streams, and the printf fast paths.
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

std::string viaLibrary(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string viaFormatter(const char* format, ...) {
    std::string out;
    va_list args;
    va_start(args, format);
    of::priv::formatPrintf(out, format, args);
    va_end(args);
    return out;
}

TEST(Log, FastFormattingMatchesTheCLibrary) {
    // Exact ties (x / 128 ends in 5 at the seventh decimal), carries, tiny and large values
    // up to the longest, negatives, both sides of the largest value formatted by whole
    // numbers, and the slow paths.
    const double values[] = {0.0, -0.0, 5.0, 14.142136, 1.0 / 128, 3.0 / 128, -5.0 / 128, 0.0000005, 0.0000015,
                             0.0000025, 1.0 / 3, 999999.9999995, -2.5e-7, 123456789.125, 7.0710678118654755,
                             1e11 + 0.5, 1e13, 0x1p63 / 1e6, std::nextafter(0x1p63, 0.0) / 1e6, 0x1p43 + 0.5,
                             -DBL_MAX, DBL_TRUE_MIN, INFINITY, -INFINITY, NAN, -NAN};
    for (double v : values) EXPECT_EQ(viaFormatter("distance %f", v), viaLibrary("distance %f", v)) << v;
    // The distances of the joins come from floats; other doubles from any bit pattern.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(0.0f, 30.0f);
    for (int i = 0; i < 200000; ++i) {
        double v = double(any(random));
        ASSERT_EQ(viaFormatter("%f", v), viaLibrary("%f", v)) << v;
    }
    std::mt19937_64 anyBits(7);
    for (int i = 0; i < 50000; ++i) {
        const uint64_t bits = anyBits();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(viaFormatter("%f", v), viaLibrary("%f", v)) << v;
        v = std::ldexp(double(bits >> 11), -int(bits % 80));
        ASSERT_EQ(viaFormatter("%f", v), viaLibrary("%f", v)) << v;
    }
    EXPECT_EQ(viaFormatter("%d : %d", 1000, -7), "1000 : -7");
    EXPECT_EQ(viaFormatter("%d %i %u", INT_MIN, INT_MAX, UINT_MAX), viaLibrary("%d %i %u", INT_MIN, INT_MAX, UINT_MAX));
    EXPECT_EQ(viaFormatter("%d / %f = %f,  %d / %f = %f", 1000, 200.0, 5.0, 1000, 200.0, 5.0),
              viaLibrary("%d / %f = %f,  %d / %f = %f", 1000, 200.0, 5.0, 1000, 200.0, 5.0));
    EXPECT_EQ(viaFormatter("%s %u %% %5.2f %x", "a", 3u, 2.5, 255), viaLibrary("%s %u %% %5.2f %x", "a", 3u, 2.5, 255));
}

TEST(Log, FixedLineMatchesThePrintfForm) {
    // The fixed route, the printf form of that shape (which takes it) and the general
    // printf form, each value at two levels, and a text too long for the stack line.
    const double values[] = {0.0, -0.0, 15.0, 14.142136, 0.0000005, 1.0 / 3, 123456789.125, 1e13, -1e300, NAN};
    const std::string longText(300, 'x');
    LogCapture log;
    ofSetLogLevel(OF_LOG_VERBOSE);
    for (double v : values)
        for (ofLogLevel level : {OF_LOG_NOTICE, OF_LOG_ERROR}) {
            for (const std::string& text : {std::string("distance "), longText}) {
                log.clear();
                of::priv::logFixed(level, text, v);
                ofLog(level, (text + "%f").c_str(), v);
                ofLog(level, "%s%f", text.c_str(), v);
                ASSERT_EQ(log.lines.size(), 3u);
                for (size_t i : {1, 2}) {
                    EXPECT_EQ(log.lines[0].text, log.lines[i].text) << v;
                    EXPECT_EQ(log.lines[0].toStandardError, log.lines[i].toStandardError);
                }
            }
        }
    // Below the level: nothing.
    ofSetLogLevel(OF_LOG_WARNING);
    log.clear();
    of::priv::logFixed(OF_LOG_NOTICE, "distance ", 15.0);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
