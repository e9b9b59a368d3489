#pragma once

#include <cmath>

// The first frame at 60 frames a second whose show time is at or after seconds
// (0 for a time before the show); frame k is at k / 60 seconds.
inline int FirstFrameAtOrAfter(double seconds) {
    if (!(seconds > 0.0)) {
        return 0;
    }
    // Pinned well past the show's end so the count stays an int.
    constexpr double kLast = 1.0e6;
    const double frames = std::ceil(std::fmin(seconds, kLast) * 60.0 - 1e-6);
    return frames > 0.0 ? static_cast<int>(frames) : 0;
}
