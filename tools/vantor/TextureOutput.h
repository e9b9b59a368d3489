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
// to path or, for "-", to out. On failure problem gives the reason the system
// gave ("cannot write 'x/y.png': No such file or directory").
bool WriteLayerPicture(const std::string& path, OutputFormat format, const u32* pixels, int width,
                       int height, std::FILE* out, std::string& problem);

// Every file of bytes vantor texture writes (scripts, raw pictures) goes through
// here: to path, or for "-" to out.
bool WriteBytesTo(const std::string& path, const std::vector<u8>& bytes, std::FILE* out,
                  std::string& problem);
