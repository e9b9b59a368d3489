#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"

// Helpers for tests that look at pictures: read back the GL frame and keep it as a
// PNG (colour only: the show's alpha values are not meant to be seen).
std::vector<u32> ReadFramebufferRgba(int width, int height); // bottom row first, bytes R,G,B,A
bool WriteRgbPng(const std::string& path, const std::vector<u32>& rgba, int width, int height,
                 bool bottomUp);
std::string TestOutputPath(const std::string& name); // under the build's test-output/
