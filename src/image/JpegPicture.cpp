#include "image/JpegPicture.h"

#include "image/Jpeg.h"

bool JpegPicture::Load() {
    u32* decoded = nullptr;
    u16 w = width;
    u16 h = height;
    if (!JpegLoad(fileName.c_str(), &decoded, &w, &h)) {
        return false;
    }
    // A second load replaces the first picture instead of leaking it.
    delete[] pixels;
    pixels = decoded;
    width = w;
    height = h;
    return true;
}
