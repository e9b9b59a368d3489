#pragma once

#include "base/IntTypes.h"

// One stop of a colour ramp: position 0..255 along the ramp and the colour there.
struct GradientKey {
    u8 position = 0;
    u8 red = 0;
    u8 green = 0;
    u8 blue = 0;
};

// A colour ramp of up to 16 keys with rising positions; a script fills the first
// keyCount keys.
struct ColorGradient {
    static constexpr int kMaxKeys = 16;

    u8 keyCount = 0;
    GradientKey keys[kMaxKeys];
};
