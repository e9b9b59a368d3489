#pragma once

#include <string>

#include "base/IntTypes.h"

// How the words of a picture in memory hold its colours.
enum class PixelPacking {
    Argb, // 0xAARRGGBB words: the texture stores, the TGA reader, the offscreen play
    Rgba, // bytes R, G, B, A in memory order, as glReadPixels gives GL_RGBA
};

enum class RowOrder {
    TopFirst,
    BottomFirst, // as OpenGL reads a frame back
};

struct PictureView {
    const u32* pixels = nullptr;
    int width = 0;
    int height = 0;
    PixelPacking packing = PixelPacking::Argb;
    RowOrder rows = RowOrder::TopFirst;
};

struct TgaImage;

// Each writer makes its file whole or not at all (atomic_file/AtomicFile.h): a
// failure leaves the file that was at the path as it was, and problem, when
// given, says why.

// An 8-bit RGB PNG (alpha is dropped: no picture of ours means it to be seen).
bool WritePng(const std::string& path, const PictureView& picture, std::string* problem = nullptr);

// An uncompressed 24-bit TGA through the engine's own writer, from 0xAARRGGBB
// words, top row first (alpha is dropped). The engine's writer also says on
// standard output why a file could not be made.
bool WriteTga24(const std::string& path, const u32* pixels, int width, int height,
                std::string* problem = nullptr);

// A TGA record as the engine's writer saves it (its depth, alpha and ID field).
bool WriteTgaRecord(const std::string& path, TgaImage* image, std::string* problem = nullptr);
