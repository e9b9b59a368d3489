/*
 * Decodes a PNG through libpng's simplified interface, which converts the file's own pixel layout
 * to the one asked for.
 */
#include "support/PngRead.h"

#include <png.h>

#include <cstring>

bool ReadPng(const std::string& path, std::vector<u32>* pixels, int* width, int* height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng rejects the struct when this version does not match.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    pixels->assign(std::size_t(image.width) * image.height, 0);
    // A row stride of 0 means rows without gaps.
    if (png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    return true;
}
