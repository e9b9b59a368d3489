/*
 * Thin wrappers over the standard library's double functions; Sqrt of a negative number gives NaN.
 */
#include "scene/ScalarMath.h"

#include <cmath>

float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

float Sin(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}

float Cos(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
