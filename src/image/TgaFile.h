#pragma once

#include <cstdio>

#include "image/Tga.h"

// The body of TgaLoad over a stream that is already open: reads the header, the ID
// field and the pixels from the current position and prints the same messages. The
// caller opens and closes the stream (a file, or memory through fmemopen).
bool TgaLoadFile(std::FILE* file, TgaImage* img);
