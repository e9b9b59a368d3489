#pragma once

#include "base/IntTypes.h"

// The show's process-wide random generator: a linear congruential generator with
// 15-bit results. The texture operators seed it from their operands and the effect
// parts keep drawing from where the last operator left it, so every cloud, noise
// field and scattering is fixed by its seed. The C library's rand cannot stand in:
// its range differs between platforms and the operators rely on 0..32767.
namespace rng {

constexpr int kRandMax = 32767;

namespace detail {
extern u32 state; // 1 at start, as after srand(1)
}

inline void srand(u32 seed) {
    detail::state = seed;
}

inline int rand() {
    detail::state = detail::state * 214013u + 2531011u;
    return int(detail::state >> 16 & 0x7FFFu);
}

} // namespace rng
