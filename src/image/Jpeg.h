#pragma once

#include "base/IntTypes.h"

// Decodes a JPEG file into width x height 32-bit words made with new[] and owned by
// the caller. Each word is (blue << 16) | (green << 8) | red, alpha 0: in memory the
// bytes red, green, blue, 0, ready for an RGBA upload (the opposite of the TGA packing).
// Rows come in the decoder's order. Prints nothing; on any failure returns false and
// leaves *pixels untouched (*width and *height may already hold the picture's size).
// A file cut short or with damaged data is a failure, not a picture made up in part.
//
// What a file can make the loader allocate is fixed, whatever its size: the picture
// (at most kMaxImageBytes, 64 MiB), its decoded triples (48 MiB) and libjpeg's own
// working memory (at most 128 MiB, what a 4096 x 4096 progressive picture needs
// with room to spare).
bool JpegLoad(const char* path, u32** pixels, u16* width, u16* height);
