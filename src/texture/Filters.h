#pragma once

#include "runtime/IntTypes.h"
#include "texture/TextureLayer.h"

// The operators that transform the picture already in their target and read no
// other layer. On a layer of size 0 each of them does nothing.
namespace texop {

u32 SampleBox(const u32* pixels, float sx, float sy, int w, int h);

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

} // namespace texop
