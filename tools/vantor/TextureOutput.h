#pragma once

#include <string>

#include "base/IntTypes.h"

enum class OutputFormat { Unknown, Png, Tga, Raw };

// By the file name's ending: .png, .tga or .raw.
OutputFormat OutputFormatOf(const std::string& path);

// Writes width x height pixels packed 0xAARRGGBB: an RGB PNG, a 24-bit TGA, or raw
// (u32 width, u32 height, little-endian, then the words as they are in the store).
// The file is made whole or not at all; problem says why it was not.
bool WriteLayerPicture(const std::string& path, OutputFormat format, const u32* pixels, int width,
                       int height, std::string* problem);
