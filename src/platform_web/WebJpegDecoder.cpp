#include "platform/JpegDecoder.h"

// No JPEG library in the browser build: every decode fails at its first call,
// which the picture reader handles as it handles a damaged file.
int JpegDecoderInit(JpegProperties* props) {
    props->state = nullptr;
    return 1;
}

int JpegDecoderRead(JpegProperties*, int) {
    return 1;
}

int JpegDecoderFree(JpegProperties* props) {
    props->state = nullptr;
    return 0;
}
