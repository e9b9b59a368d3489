#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"

// Reads a PNG as 0xAARRGGBB words, top row first; false when the file cannot
// be read as a PNG.
bool ReadPng(const std::string& path, std::vector<u32>* pixels, int* width, int* height);
