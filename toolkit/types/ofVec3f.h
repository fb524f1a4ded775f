/*
 * A three-float vector with componentwise arithmetic, exact float equality and a comma-separated
 * stream form.
 */
#pragma once
#include <cmath>
#include <ostream>

class ofVec3f {
public:
    ofVec3f() = default;
    /* Leaving out z places the point on the plane z = 0. */
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    ofVec3f operator+(const ofVec3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    ofVec3f operator-(const ofVec3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    ofVec3f operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const ofVec3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const ofVec3f& o) const { return !(*this == o); }
    /* Index 0, 1 and 2 reach x, y and z by offset from x; the index isn't checked. */
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    float x = 0, y = 0, z = 0;
};

inline std::ostream& operator<<(std::ostream& os, const ofVec3f& v) {
    return os << v.x << ", " << v.y << ", " << v.z;
}
