#pragma once
#include <cstdint>

enum ofPrimitiveMode {
    OF_PRIMITIVE_TRIANGLES = 0,
    OF_PRIMITIVE_TRIANGLE_STRIP,
    OF_PRIMITIVE_TRIANGLE_FAN,
    OF_PRIMITIVE_LINES,
    OF_PRIMITIVE_LINE_STRIP,
    OF_PRIMITIVE_LINE_LOOP,
    OF_PRIMITIVE_POINTS
};

// The background gradient's one mode, with the value the program passes.
enum ofGradientMode { OF_GRADIENT_CIRCULAR = 1 };

using ofIndexType = uint32_t;
