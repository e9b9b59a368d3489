#pragma once

#include <vector>

#include "base/IntTypes.h"

// How far two pictures of the same size are apart, over the red, green and blue
// channels of every pixel (alpha is not looked at): the mean absolute difference
// in levels of 0..255, and the share of channels off by more than kLarge.
struct FrameDifference {
    static constexpr int kLarge = 24;
    double meanLevels = 0;
    double largeShare = 0;
};

// Pixels as 32-bit words; the channels are bytes 0..2 of each word in any order.
FrameDifference CompareFrames(const std::vector<u32>& a, const std::vector<u32>& b);
