#pragma once

#include <cstdio>

#include "base/IntTypes.h"

// JpegLoad over a stream the caller has opened (a file, or memory through fmemopen)
// and closes: the same decode, from the stream's current position.
bool JpegLoadFile(std::FILE* file, u32** pixels, u16* width, u16* height);
