#pragma once

#include <string>

#include "Canvas.h"

// The show's pictures, each painted from its readable source in assets/. fontDir is
// where the font files named in the sources are found. Each throws AssetError on a
// source it cannot follow.
Canvas PaintFont(const std::string& sourcePath, const std::string& fontDir);
Canvas PaintLogo(const std::string& sourcePath, const std::string& fontDir);
Canvas PaintCubeMap(const std::string& sourcePath);
Canvas PaintBump(const std::string& sourcePath);

// Cells of the font picture: a 16 x 16 grid; codes 32 to 127 of set s sit in cells
// 128 * s + (code - 32).
constexpr int kFontCells = 16;
constexpr int kFontCellSize = 16;
constexpr int FontCell(int set, int code) {
    return 128 * set + code - 32;
}
