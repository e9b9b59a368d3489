#pragma once

#include "base/IntTypes.h"

// Decodes a JPEG file into width x height 32-bit words made with new[] and owned by
// the caller. Each word is (blue << 16) | (green << 8) | red, alpha 0: in memory the
// bytes red, green, blue, 0, ready for an RGBA upload (the opposite of the TGA packing).
// Rows come in the decoder's order. Prints nothing; on any failure returns false and
// leaves *pixels untouched (*width and *height may already hold the picture's size).
bool JpegLoad(const char* path, u32** pixels, u16* width, u16* height);
