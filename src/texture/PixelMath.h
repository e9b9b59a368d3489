#pragma once

#include <cmath>

#include "runtime/IntTypes.h"

// Small helpers every texture operator shares: channel packing, clamping and the
// real-to-integer truncation of the operators.
namespace texop {

// The operators' pi, as a single-precision constant.
constexpr float kPi = 3.1415925f;

inline u32 Red(u32 p) {
    return p >> 16 & 0xFF;
}
inline u32 Green(u32 p) {
    return p >> 8 & 0xFF;
}
inline u32 Blue(u32 p) {
    return p & 0xFF;
}
inline u32 Pack(u32 r, u32 g, u32 b) {
    return r << 16 | g << 8 | b;
}

inline int ClampByte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Truncation toward zero; values outside the int range (and NaN) are pinned
// instead of being undefined, since damaged scripts can reach any real.
inline int TruncToInt(double v) {
    if (!(v > -2147483648.0)) {
        return v != v ? 0 : -2147483647 - 1;
    }
    if (v >= 2147483647.0) {
        return 2147483647;
    }
    return int(v);
}

} // namespace texop
