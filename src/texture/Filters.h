#pragma once

#include <cstddef>

#include "base/IntTypes.h"
#include "texture/PixelMath.h"
#include "texture/TextureLayer.h"

// The operators that transform the picture already in their target and read no
// other layer. On a layer of size 0 each of them does nothing.
namespace texop {

// The 2 x 2 box average of the pixels from (trunc sx, trunc sy), wrapping; the
// fractions do not weight it.
inline u32 SampleBox(const u32* pixels, float sx, float sy, int w, int h) {
    const int ix = TruncToInt(sx) & (w - 1);
    const int iy = TruncToInt(sy) & (h - 1);
    const int ix1 = (ix + 1) & (w - 1);
    const int iy1 = (iy + 1) & (h - 1);
    const u32 a = pixels[std::ptrdiff_t(iy) * w + ix];
    const u32 b = pixels[std::ptrdiff_t(iy) * w + ix1];
    const u32 c = pixels[std::ptrdiff_t(iy1) * w + ix];
    const u32 d = pixels[std::ptrdiff_t(iy1) * w + ix1];
    // Red and blue summed in 16-bit lanes, green apart: four bytes sum below 1024,
    // so no lane carries into the next.
    constexpr u32 kRedBlue = 0x00FF00FFu;
    constexpr u32 kGreen = 0x0000FF00u;
    const u32 rb = (a & kRedBlue) + (b & kRedBlue) + (c & kRedBlue) + (d & kRedBlue);
    const u32 g = (a & kGreen) + (b & kGreen) + (c & kGreen) + (d & kGreen);
    return (rb >> 2 & kRedBlue) | (g >> 2 & kGreen);
}

void Flip(TextureLayer& target, u8 flags);
void SineDistort(TextureLayer& target, u8 p1, u8 p2, u8 p3, u8 p4, u8 p5, u8 p6, u8 p7);
void Shift(TextureLayer& target, u16 code);
void Pixelate(TextureLayer& target, u8 exponent);
void Jitter(TextureLayer& target, u8 seed, u8 distance);
void Rotate90(TextureLayer& target, u8 turnsMinusOne);
void Twirl(TextureLayer& target, u16 strength);

void Brightness(TextureLayer& target, u8 level);
void EdgeShade(TextureLayer& target);
void EdgeShadeStrong(TextureLayer& target);
void Contrast(TextureLayer& target, u8 level);
void EdgeDetect(TextureLayer& target);
void Emboss(TextureLayer& target, u8 direction);
void Greyscale(TextureLayer& target);
void Invert(TextureLayer& target);
void Posterize(TextureLayer& target, u8 bits);
void Sharpen(TextureLayer& target, u8 passes);

void Blur(TextureLayer& target, u8 passes);
void BlurHorizontal(TextureLayer& target, u8 window);
void BlurVertical(TextureLayer& target, u8 window);

namespace detail {
// Blur without the planes of BlurPlanes.h (the road where AVX2 is missing), so
// that the two can be compared on any machine.
void BlurInPlace(TextureLayer& target, u8 passes);
} // namespace detail

} // namespace texop
