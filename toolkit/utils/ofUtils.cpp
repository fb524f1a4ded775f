/*
 * Holds the toolkit's clock, its frame counter and upper-casing under a locale. Elapsed time
 * counts from a start point that resetClock moves, unless tests pin it through the override. The
 * frame counter changes only through incrementFrameNum and resetFrameNum.
 */
#include "ofUtils.h"

#include <chrono>
#include <clocale>
#include <cwctype>
#include <locale>
#include <vector>

namespace {
std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
std::optional<uint64_t> millisOverride;
uint64_t frameNum = 0;

// Converts through wide characters under the given locale; text that is not valid in
// that locale's encoding is converted byte by byte in the "C" locale.
template <class Convert>
std::string convertCase(const std::string& text, const std::string& localeName, Convert convert) {
    std::locale locale;
    try {
        locale = std::locale(localeName.c_str());
    } catch (const std::exception&) {
        locale = std::locale::classic();
    }
    // mbrtowc and wcrtomb follow the global C locale, so LC_CTYPE is switched to the named locale
    // for the conversion and the saved name is restored before returning.
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, localeName.c_str());
    std::string result;
    std::mbstate_t state{};
    const char* p = text.data();
    const char* end = p + text.size();
    bool ok = true;
    std::wstring wide;
    while (p < end) {
        wchar_t wc;
        size_t n = std::mbrtowc(&wc, p, size_t(end - p), &state);
        if (n == size_t(-1) || n == size_t(-2)) { ok = false; break; }
        // A null byte returns 0 yet takes up one byte, so it is kept and the scan moves past it.
        if (n == 0) n = 1;
        wide.push_back(convert(wc, locale));
        p += n;
    }
    if (ok) {
        std::mbstate_t out{};
        char buffer[16];
        for (wchar_t wc : wide) {
            size_t n = std::wcrtomb(buffer, wc, &out);
            if (n == size_t(-1)) { ok = false; break; }
            result.append(buffer, n);
        }
    }
    if (!ok) {
        result.clear();
        // In the fallback each byte is converted alone under the classic locale and keeps only its
        // low 8 bits, so the result has the same length as the input.
        for (char c : text) result.push_back(char(convert(wchar_t((unsigned char)c), std::locale::classic()) & 0xff));
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return result;
}
}  // namespace

std::string ofToUpper(const std::string& text, const std::string& locale) {
    return convertCase(text, locale, [](wchar_t c, const std::locale& l) { return std::toupper(c, l); });
}

uint64_t ofGetElapsedTimeMillis() {
    if (millisOverride) return *millisOverride;
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime).count());
}

uint64_t ofGetFrameNum() { return frameNum; }

namespace of::priv {
void incrementFrameNum() { ++frameNum; }
void resetFrameNum() { frameNum = 0; }
void setElapsedTimeMillisOverride(std::optional<uint64_t> millis) { millisOverride = millis; }
void resetClock() {
    startTime = std::chrono::steady_clock::now();
    millisOverride.reset();
}
}  // namespace of::priv
