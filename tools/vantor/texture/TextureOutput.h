#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/IntTypes.h"

enum class OutputFormat { Unknown, Png, Tga, Raw };

// By the file name's ending, in any case: .png, .tga or .raw.
OutputFormat OutputFormatOf(const std::string& path);
// By name: png, tga or raw (for --format).
OutputFormat OutputFormatNamed(const std::string& name);

// The name that stands for standard output in -o.
bool IsStandardOutput(const std::string& path);

// Writes width x height pixels packed 0xAARRGGBB: an RGB PNG, a 24-bit TGA, or raw
// (u32 width, u32 height, little-endian, then the words as they are in the store),
// to path or, for "-", to out. A file is made whole or not at all (a failure leaves
// the file that was at path as it was); on failure problem gives the reason
// ("cannot write 'x/y.png': writing failed: No space left on device").
bool WriteLayerPicture(const std::string& path, OutputFormat format, const u32* pixels, int width,
                       int height, std::FILE* out, std::string& problem);

// Every file of bytes vantor texture writes (scripts, raw pictures) goes through
// here: to path, whole or not at all, or for "-" to out.
bool WriteBytesTo(const std::string& path, const std::vector<u8>& bytes, std::FILE* out,
                  std::string& problem);
