/*
 * Decodes a JPEG, named by path or read from an open stream, into packed 32-bit pixels. The two
 * entry points only fill in the input of a fresh properties record; Decode then reads twice, first
 * for the picture's size and channel count, then for its pixels into a byte buffer. Each exit
 * after a successful init frees the decoder first, and the result array is handed over only on
 * success.
 */
#include "image/Jpeg.h"

#include <cstddef>
#include <new>

#include "image/ImageLimits.h"
#include "image/JpegFile.h"
#include "platform/JpegDecoder.h"

namespace {

// props names its input (a path or an open stream); the rest is the same for both.
bool Decode(JpegProperties& props, u32** pixels, u16* width, u16* height) {
    if (JpegDecoderInit(&props) != 0) {
        return false;
    }
    if (JpegDecoderRead(&props, kJpegReadParameters) != 0) {
        JpegDecoderFree(&props);
        return false;
    }
    *width = static_cast<u16>(props.imageWidth);
    *height = static_cast<u16>(props.imageHeight);
    // Checked before anything is sized from these numbers: each side must fit the 16-bit results,
    // and 4096 x 4096 x 4 bytes just reaches the limit, while one more column is refused.
    if (props.imageWidth > 0xFFFF || props.imageHeight > 0xFFFF ||
        !ImageSizeAllowed(props.imageWidth, props.imageHeight)) {
        JpegDecoderFree(&props);
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(props.imageWidth) * props.imageHeight;
    u8* buffer = new (std::nothrow) u8[count * 3];
    if (buffer == nullptr) {
        JpegDecoderFree(&props);
        return false;
    }
    props.outputBuffer = buffer;
    props.outputWidth = props.imageWidth;
    props.outputHeight = props.imageHeight;
    props.outputChannels = 3;
    props.outputColor = kJpegColorBgr;
    if (props.imageChannels == 1) {
        props.inputColor = kJpegColorGray;
    } else if (props.imageChannels == 3) {
        props.inputColor = kJpegColorYcc;
    } else {
        props.inputColor = kJpegColorOther;
        props.outputColor = kJpegColorOther;
    }
    if (JpegDecoderRead(&props, kJpegReadWholeImage) != 0) {
        delete[] buffer;
        JpegDecoderFree(&props);
        return false;
    }
    JpegDecoderFree(&props);

    u32* out = new (std::nothrow) u32[count];
    if (out == nullptr) {
        delete[] buffer;
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const u8* triple = buffer + i * 3;
        // The first byte of a triple lands highest: 0x10, 0x20, 0x30 become 0x00102030.
        out[i] = (u32{triple[0]} << 16) | (u32{triple[1]} << 8) | triple[2];
    }
    *pixels = out;
    delete[] buffer;
    return true;
}

} // namespace

bool JpegLoad(const char* path, u32** pixels, u16* width, u16* height) {
    JpegProperties props;
    props.inputFile = path;
    return Decode(props, pixels, width, height);
}

bool JpegLoadFile(std::FILE* file, u32** pixels, u16* width, u16* height) {
    JpegProperties props;
    props.inputStream = file;
    return Decode(props, pixels, width, height);
}
