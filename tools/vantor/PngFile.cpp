/*
 * Turns packed 32-bit pixels into an 8-bit RGB PNG on disk, dropping each pixel's top byte and
 * handing libpng one row at a time.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WritePackedPng(const std::string& path, const u32* pixels, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(std::size_t(width) * 3);
    // libpng reports an error by jumping back to this point, so a failure in any later png call,
    // in the middle of the rows too, ends in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const u32 p = pixels[std::size_t(y) * width + x];
            row[3 * x + 0] = png_byte(p >> 16);
            row[3 * x + 1] = png_byte(p >> 8);
            row[3 * x + 2] = png_byte(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose writes out what stdio still buffers, so a full disk may show only here.
    return std::fclose(file) == 0;
}
