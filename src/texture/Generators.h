#pragma once

#include "base/IntTypes.h"
#include "texture/ColorGradient.h"
#include "texture/TextureLayer.h"

// The operators that make a picture from their operands alone. Each sizes its
// target and writes every pixel of it.
namespace texop {

u32 GradientColor(const ColorGradient& gradient, float value);

// A gradient with its key positions and colours turned to reals once, for the
// generators that look up every pixel; At(v) equals GradientColor(gradient, v).
struct PreparedGradient {
    explicit PreparedGradient(const ColorGradient& gradient);
    u32 At(float value) const;
    // out[i] = At(values[i]) for count values.
    void Row(const float* values, u32* out, int count) const;

    int count = 0;
    float position[ColorGradient::kMaxKeys];
    float colour[ColorGradient::kMaxKeys][3];
    u32 packed[ColorGradient::kMaxKeys];
    bool wholeRange = false; // two keys, at 0 and 255
};
void PlasmaSubdivide(float* grid, int gridWidth, int gridHeight, int stepX, int stepY,
                     u8 roughness);

void Checker(TextureLayer& target, int width, int height, u8 cellsAcross, u8 cellsDown, u32 colourA,
             u32 colourB);
void Plasma(TextureLayer& target, const ColorGradient& gradient, int width, int height,
            u8 tilesAcross, u8 tilesDown, u8 roughness, u8 seed);
void RadialGradient(TextureLayer& target, const ColorGradient& gradient, int width, int height,
                    u8 scale);
void Noise(TextureLayer& target, const ColorGradient& gradient, int width, int height, u8 seed);
void Bitmap(TextureLayer& target, u32 colourSet, u32 colourClear, int width, int height,
            const u8* bits);
void SinePlasma(TextureLayer& target, const ColorGradient& gradient, int width, int height,
                u8 freqAcross, u8 freqDown, u8 p1, u8 p2, u8 p3, u8 p4, u8 p5, u8 p6);

} // namespace texop
