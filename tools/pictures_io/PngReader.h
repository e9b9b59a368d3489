#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"

// The eight bytes every PNG file starts with.
bool HasPngSignature(const u8* bytes, std::size_t size);

// A PNG file read whole through libpng, for the tool's converter: the pixels packed
// 0xAARRGGBB, top row first, whatever the file's depth, palette or interlacing. The
// picture is held to the same size limit as the show's own readers, checked from
// the header before anything is decoded.
struct PngInput {
    bool decoded = false;
    u32 width = 0;
    u32 height = 0;
    bool hasAlpha = false;
    std::vector<u32> pixels;
    std::string refusal; // why it did not decode, when it did not
};
PngInput ReadPngFile(const std::string& path);
