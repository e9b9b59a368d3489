#pragma once

#include "base/IntTypes.h"

// The fast road of Blur on processors with AVX2: the picture is split into a plane
// of red and blue (two 16-bit lanes per word) and a plane of green (16-bit values),
// so that every pass adds sixteen channel values per instruction with no masking
// in between; the planes are joined again after the last pass. The results are the
// per-channel (4 c + up + left + right + down) >> 3 of every pass, exactly.
namespace texop::detail {

// True where the processor has AVX2 and the picture is at least 32 x 4.
bool CanBlurInPlanes(int width, int height);
void BlurInPlanes(u32* pixels, int width, int height, int passes);

} // namespace texop::detail
