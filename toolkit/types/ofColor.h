#pragma once
// A colour of four channels. 8-bit channels run 0..255, float channels 0..1.

#include <algorithm>
#include <limits>
#include <ostream>
#include <type_traits>

template <class T>
class ofColor_ {
public:
    // Each channel at the type's limit: white, opaque.
    ofColor_() : r(T(limit())), g(T(limit())), b(T(limit())), a(T(limit())) {}
    // Each channel clamped to 0..limit, then converted (truncated for integer types).
    ofColor_(float red, float green, float blue, float alpha = float(limit()))
        : r(channel(red)), g(channel(green)), b(channel(blue)), a(channel(alpha)) {}

    static float limit() {
        if constexpr (std::is_floating_point_v<T>) return 1.0f;
        else return float(std::numeric_limits<T>::max());
    }

    // (r + g + b) / 3, the sum formed in integers for 8-bit channels.
    float getLightness() const {
        if constexpr (std::is_floating_point_v<T>) return (r + g + b) * 0.33333334f;
        else return float(int(r) + int(g) + int(b)) * 0.33333334f;
    }

    T& operator[](size_t i) { return (&r)[i]; }
    const T& operator[](size_t i) const { return (&r)[i]; }

    bool operator==(const ofColor_& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ofColor_& o) const { return !(*this == o); }

    T r, g, b, a;

private:
    static T channel(float v) {
        float clamped = std::min(std::max(v, 0.0f), limit());
        return T(clamped);
    }
};

using ofColor = ofColor_<unsigned char>;
using ofFloatColor = ofColor_<float>;

template <class T>
std::ostream& operator<<(std::ostream& os, const ofColor_<T>& c) {
    if constexpr (std::is_floating_point_v<T>)
        return os << c.r << ", " << c.g << ", " << c.b << ", " << c.a;
    else
        return os << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a);
}
