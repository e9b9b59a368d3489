#pragma once

#include <cmath>
#include <cstddef>
#include <memory>

#include "base/IntTypes.h"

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

// The same for a float, without the trip through double.
inline int TruncToInt(float v) {
    if (v > -2147483648.0f && v < 2147483648.0f) {
        return int(v);
    }
    return v != v ? 0 : (v < 0.0f ? -2147483647 - 1 : 2147483647);
}

// A temporary picture (or grid) that its operator fills wholly before reading it:
// left uninitialised, since clearing it first would be wasted work.
template <typename T> class Scratch {
public:
    explicit Scratch(std::size_t count) : data_(new T[count]), size_(count) {}
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_;
};

} // namespace texop
