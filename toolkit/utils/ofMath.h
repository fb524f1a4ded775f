#pragma once
#include <cfloat>
#include <cmath>

// Linear map of value from [inputMin, inputMax] to [outputMin, outputMax], in single
// precision, optionally clamped to the output range.
inline float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp = false) {
    if (std::fabs(inputMin - inputMax) < FLT_EPSILON) return outputMin;
    float out = ((value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin) + outputMin);
    if (clamp) {
        if (outputMax < outputMin) {
            if (out < outputMax) out = outputMax;
            else if (out > outputMin) out = outputMin;
        } else {
            if (out > outputMax) out = outputMax;
            else if (out < outputMin) out = outputMin;
        }
    }
    return out;
}

template <class T>
T ofClamp(T value, T min, T max) {
    return value < min ? min : (value > max ? max : value);
}
