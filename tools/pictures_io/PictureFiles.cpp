/*
 * Writes pictures held in memory as PNG or TGA files, going through the atomic file functions so
 * that a failed write leaves the old file in place. PNG rows are packed one at a time and handed
 * to libpng on the open stream. TGA images go to the engine's writer, which gets the temporary
 * file's name instead; WriteTga24 first builds such an image from plain pixel words.
 */
#include "pictures_io/PictureFiles.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "atomic_file/AtomicFile.h"
#include "image/Tga.h"

namespace {

// One row as the PNG holds it, bytes R, G, B.
void PackRow(const PictureView& picture, const u32* row, png_byte* out) {
    for (int x = 0; x < picture.width; ++x) {
        if (picture.packing == PixelPacking::Argb) {
            const u32 p = row[x];
            // The casts keep the low eight bits: 0xFF102030 gives 0x10, 0x20, 0x30.
            out[3 * x + 0] = png_byte(p >> 16);
            out[3 * x + 1] = png_byte(p >> 8);
            out[3 * x + 2] = png_byte(p);
        } else {
            std::memcpy(&out[3 * x], reinterpret_cast<const u8*>(&row[x]), 3);
        }
    }
}

// libpng's simplified writer always adds a colour-space chunk (sRGB or gAMA),
// which would change every file we have written so far; the row writer does not.
bool WritePngStream(std::FILE* file, const PictureView& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Made before setjmp, so that a jump back out of libpng does not skip its construction and it
    // is freed on both returns.
    std::vector<png_byte> row(std::size_t(picture.width) * 3);
    // libpng reports an error in the calls below by jumping back here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // An empty picture is refused here, by libpng.
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        // For a bottom-first picture 480 rows high, y = 0 reads row 479 and y = 479 reads row 0.
        const int source = picture.rows == RowOrder::BottomFirst ? picture.height - 1 - y : y;
        PackRow(picture, picture.pixels + std::size_t(source) * picture.width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const std::string& path, const PictureView& picture, std::string* problem) {
    if (picture.pixels == nullptr) {
        if (problem != nullptr) {
            *problem = "no picture to write";
        }
        return false;
    }
    return WriteFileAtomically(
        path, [&](std::FILE* file) { return WritePngStream(file, picture); }, problem);
}

bool WriteTgaRecord(const std::string& path, TgaImage* image, std::string* problem) {
    return WriteFileAtomicallyByName(
        path, [image](const std::string& name) { return TgaSave(name.c_str(), image); }, problem);
}

bool WriteTga24(const std::string& path, const u32* pixels, int width, int height,
                std::string* problem) {
    // The sizes are cast to u16 below, where 65536 would wrap to 0.
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF) {
        if (problem != nullptr) {
            *problem = "a TGA holds at most 65535 x 65535 pixels";
        }
        return false;
    }
    TgaImage image;
    TgaInit(&image);
    if (ImageAlloc(&image.image, u16(width), u16(height)) == nullptr) {
        return false;
    }
    std::memcpy(image.image.pixels, pixels, std::size_t(width) * std::size_t(height) * 4);
    image.imageType = 2; // uncompressed true colour
    TgaSetDepth24(&image);
    const bool saved = WriteTgaRecord(path, &image, problem);
    TgaFree(&image);
    return saved;
}
