#pragma once

#include <cstdio>

#include "base/IntTypes.h"

// A small JPEG decoding library with three calls (initialise, read, free) over one
// properties record that the caller keeps for the duration of a decode. The caller
// names the input, reads the parameters, describes the output buffer it made and
// reads the whole picture into it. No call prints anything or ends the process: every
// failure, a damaged file included, comes back as a non-zero result.

// Colour codes, for the input (what the file holds) and the output (what the buffer gets).
enum JpegColor : int {
    kJpegColorBgr = 2,     // blue, green, red byte triples
    kJpegColorYcc = 3,     // three-component colour (luminance and chrominance)
    kJpegColorGray = 4,    // one-component greyscale
    kJpegColorOther = 255, // anything else; as input and output: no conversion
};

enum JpegReadMode : int {
    kJpegReadParameters = 0, // fills imageWidth, imageHeight, imageChannels
    kJpegReadWholeImage = 2, // decodes into outputBuffer
};

struct JpegDecoderState; // the library's own state, behind the record

struct JpegProperties {
    // Input: a file to open by name, or a stream the caller opened (used when set; the
    // caller closes it).
    const char* inputFile = nullptr;
    std::FILE* inputStream = nullptr;
    int inputColor = kJpegColorYcc;

    // Filled by kJpegReadParameters.
    u32 imageWidth = 0;
    u32 imageHeight = 0;
    int imageChannels = 0;

    // The caller's buffer for kJpegReadWholeImage: outputHeight rows of outputWidth
    // pixels of outputChannels bytes, rows in the decoder's order, no padding. It
    // must hold the whole picture at its own size.
    u8* outputBuffer = nullptr;
    u32 outputWidth = 0;
    u32 outputHeight = 0;
    int outputChannels = 0;
    int outputColor = kJpegColorBgr;

    JpegDecoderState* state = nullptr;
};

// The result of each call: 0 on success.
int JpegDecoderInit(JpegProperties* props);
int JpegDecoderRead(JpegProperties* props, int mode);
int JpegDecoderFree(JpegProperties* props);

// Progressive files may hold any number of scans, each a pass over the whole picture;
// real files use a few dozen at most, so a file with more is refused as damaged.
inline constexpr int kJpegMaxScans = 256;
