#pragma once

#include <string>

#include "base/IntTypes.h"

// Writes width x height pixels packed 0xAARRGGBB (row 0 at the top) as an RGB PNG.
bool WritePackedPng(const std::string& path, const u32* pixels, int width, int height);
