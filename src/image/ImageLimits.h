#pragma once

#include "base/IntTypes.h"

// The largest decoded picture the readers accept, in bytes of 32-bit pixels. A file's
// header is outside input: without this a few bytes could ask for gigabytes.
inline constexpr u32 kMaxImageBytes = 64u * 1024u * 1024u;

inline bool ImageSizeAllowed(u32 width, u32 height) {
    return static_cast<unsigned long long>(width) * height * 4u <= kMaxImageBytes;
}
