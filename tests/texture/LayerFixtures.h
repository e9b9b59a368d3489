#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "base/IntTypes.h"
#include "texture/TextureLayer.h"

// Small pictures for the operator tests.

// Sizes a layer and fills it with a pattern in which every pixel differs from its
// neighbours in each channel, so that moved or mixed pixels show.
inline void FillPattern(TextureLayer& layer, int width, int height) {
    layer.width = width;
    layer.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const u32 r = u32(x * 7 + y * 3) & 0xFF;
            const u32 g = u32(x * 13 + y * 29 + 5) & 0xFF;
            const u32 b = u32((x ^ y) * 11 + 17) & 0xFF;
            layer.pixels[std::size_t(y) * width + x] = r << 16 | g << 8 | b;
        }
    }
}

inline void FillFlat(TextureLayer& layer, int width, int height, u32 colour) {
    layer.width = width;
    layer.height = height;
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        layer.pixels[i] = colour;
    }
}

inline std::vector<u32> Pixels(const TextureLayer& layer) {
    return std::vector<u32>(layer.pixels, layer.pixels + std::size_t(layer.width) * layer.height);
}

inline u32 At(const TextureLayer& layer, int x, int y) {
    return layer.pixels[std::size_t(y) * layer.width + x];
}

// FNV-1a over the pixel words, for golden pictures.
inline unsigned long long Digest(const u32* pixels, std::size_t count) {
    unsigned long long hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < count; ++i) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (pixels[i] >> (8 * b)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}
