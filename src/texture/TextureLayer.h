#pragma once

#include "base/IntTypes.h"

// One work image of a texture generator: a fixed 1 MiB store (room for 512 x 512
// pixels packed 0xAARRGGBB) and the size of the picture it currently holds.
struct TextureLayer {
    static constexpr int kStorePixels = 262144;

    // Why a picture of width x height pixels cannot be copied whole into a store;
    // empty when it can.
    static constexpr const char* StoreProblem(long width, long height) {
        return width <= 0 || height <= 0       ? "an empty picture"
               : width * height > kStorePixels ? "more than a texture holds"
                                               : nullptr;
    }

    u32* pixels;
    i32 width = 0;
    i32 height = 0;

    TextureLayer();
    ~TextureLayer();
    TextureLayer(const TextureLayer&) = delete;
    TextureLayer& operator=(const TextureLayer&) = delete;
};
