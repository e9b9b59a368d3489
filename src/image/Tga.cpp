#include "image/Tga.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/RegularFile.h"
#include "image/ImageLimits.h"
#include "image/TgaFile.h"

namespace {

constexpr int kHeaderSize = 18;
constexpr u8 kTrueColor = 2;
constexpr u8 kRightToLeft = 0x10;
constexpr u8 kTopToBottom = 0x20;
constexpr u8 kAlphaBits = 0x0F;

std::FILE* messageStream = nullptr; // null: standard output

// printf, to the stream the messages go to.
__attribute__((format(printf, 1, 2))) void Say(const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    std::vfprintf(messageStream != nullptr ? messageStream : stdout, format, values);
    va_end(values);
}

void PrintTypeNotSupported() {
    Say("No se soporta otro tipo que no sea TRUE COLOR descomprimido\n");
}

void PrintDepthNotSupported(int bitsPerPixel) {
    Say("No se soporta los TGAs de %d bpp (Sólo 32 y 24 descomprimido)\n", bitsPerPixel);
}

void PrintNoMemory() {
    Say("TGA: No hay memoria para la imagen\n");
}

// The end of the file is not an error: whatever a short file lacks reads as 255, so
// a truncated picture still loads (with white-ish, opaque tails) instead of failing.
void ReadPadded(std::FILE* file, u8* bytes, std::size_t count) {
    std::size_t got = std::fread(bytes, 1, count, file);
    if (got < count) {
        std::memset(bytes + got, 0xFF, count - got);
    }
}

u16 Le16(const u8* bytes) {
    return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

void PutLe16(u8* bytes, u16 value) {
    bytes[0] = static_cast<u8>(value);
    bytes[1] = static_cast<u8>(value >> 8);
}

void ReadHeader(std::FILE* file, TgaImage* img) {
    u8 h[kHeaderSize];
    ReadPadded(file, h, sizeof h);
    img->idLength = h[0];
    img->colorMapType = h[1];
    img->imageType = h[2];
    img->colorMapStart = Le16(h + 3);
    img->colorMapLength = Le16(h + 5);
    img->colorMapDepth = h[7];
    img->xOrigin = Le16(h + 8);
    img->yOrigin = Le16(h + 10);
    img->width = Le16(h + 12);
    img->height = Le16(h + 14);
    img->bitsPerPixel = h[16];
    img->descriptor = h[17];
}

void WriteHeader(std::FILE* file, const TgaImage* img) {
    u8 h[kHeaderSize];
    h[0] = img->idLength;
    h[1] = img->colorMapType;
    h[2] = img->imageType;
    PutLe16(h + 3, img->colorMapStart);
    PutLe16(h + 5, img->colorMapLength);
    h[7] = img->colorMapDepth;
    PutLe16(h + 8, img->xOrigin);
    PutLe16(h + 10, img->yOrigin);
    PutLe16(h + 12, img->width);
    PutLe16(h + 14, img->height);
    h[16] = img->bitsPerPixel;
    h[17] = img->descriptor;
    std::fwrite(h, 1, sizeof h, file);
}

// Puts the file's rows into the store top row first, each row left to right, whatever
// order the descriptor says the file uses.
bool ReadPixels(std::FILE* file, TgaImage* img) {
    const int width = img->image.width;
    const int height = img->image.height;
    const int bytesPerPixel = img->bitsPerPixel / 8;
    const bool topToBottom = (img->descriptor & kTopToBottom) != 0;
    const bool rightToLeft = (img->descriptor & kRightToLeft) != 0;
    u8* row = static_cast<u8*>(std::malloc(static_cast<std::size_t>(width) * bytesPerPixel + 1));
    if (row == nullptr) {
        return false;
    }
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = topToBottom ? fileRow : height - 1 - fileRow;
        u32* out = img->image.pixels + static_cast<std::size_t>(y) * width;
        if (std::feof(file)) {
            // Past the end every byte reads as 255: the rest is one colour.
            std::fill(out, out + width, bytesPerPixel == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu);
            continue;
        }
        ReadPadded(file, row, static_cast<std::size_t>(width) * bytesPerPixel);
        for (int i = 0; i < width; ++i) {
            const u8* p = row + static_cast<std::size_t>(i) * bytesPerPixel;
            const u32 alpha = bytesPerPixel == 4 ? p[3] : 0;
            const int x = rightToLeft ? width - 1 - i : i;
            out[x] = (alpha << 24) | (u32{p[2]} << 16) | (u32{p[1]} << 8) | p[0];
        }
    }
    std::free(row);
    return true;
}

bool WritePixels(std::FILE* file, const TgaImage* img) {
    const int width = img->image.width;
    const int bytesPerPixel = img->bitsPerPixel == 32 ? 4 : 3;
    // Bytes are taken from the packed word, not from memory, so that the file's byte
    // order does not depend on the machine's.
    u8* row = static_cast<u8*>(std::malloc(static_cast<std::size_t>(width) * bytesPerPixel + 1));
    if (row == nullptr) {
        return false;
    }
    for (int y = 0; y < img->image.height; ++y) {
        const u32* in = img->image.pixels + static_cast<std::size_t>(y) * width;
        u8* out = row;
        for (int x = 0; x < width; ++x) {
            const u32 p = in[x];
            *out++ = static_cast<u8>(p);
            *out++ = static_cast<u8>(p >> 8);
            *out++ = static_cast<u8>(p >> 16);
            if (bytesPerPixel == 4) {
                *out++ = static_cast<u8>(p >> 24);
            }
        }
        std::fwrite(row, 1, static_cast<std::size_t>(out - row), file);
    }
    std::free(row);
    return true;
}

} // namespace

void TgaInit(TgaImage* img) {
    img->idField = nullptr;
    img->image.pixels = nullptr;
}

bool TgaLoadFile(std::FILE* file, TgaImage* img) {
    ReadHeader(file, img);
    if (img->idLength != 0) {
        img->idField = static_cast<u8*>(std::malloc(img->idLength));
        if (img->idField == nullptr) {
            PrintNoMemory();
            return false;
        }
        ReadPadded(file, img->idField, img->idLength);
    } else {
        img->idField = nullptr;
    }
    if (img->imageType != kTrueColor) {
        PrintTypeNotSupported();
        return false;
    }
    if (!ImageSizeAllowed(img->width, img->height)) {
        Say("TGA: La imagen de %dx%d es demasiado grande (máximo %u bytes)\n", img->width,
            img->height, kMaxImageBytes);
        return false;
    }
    if (ImageAlloc(&img->image, img->width, img->height) == nullptr) {
        PrintNoMemory();
        return false;
    }
    if (img->bitsPerPixel != 32 && img->bitsPerPixel != 24) {
        PrintDepthNotSupported(img->bitsPerPixel);
        return false;
    }
    if (!ReadPixels(file, img)) {
        PrintNoMemory();
        return false;
    }
    return true;
}

bool TgaLoad(const char* path, TgaImage* img) {
    // Anything but a regular file (a FIFO would block here) is as good as missing.
    std::FILE* file = OpenRegularFile(path);
    if (file == nullptr) {
        Say("TGA: No se ha podido abrir %s\n", path);
        return false;
    }
    const bool ok = TgaLoadFile(file, img);
    std::fclose(file);
    return ok;
}

// Freed pointers are cleared, so that a second TgaFree (or a load into the same record
// after TgaInit was forgotten) cannot free them twice.
void TgaFree(TgaImage* img) {
    if (img->image.pixels != nullptr) {
        ImageFree(&img->image);
    }
    if (img->idField != nullptr) {
        std::free(img->idField);
        img->idField = nullptr;
    }
}

u32* ImageAlloc(ImageBuffer* buf, u16 width, u16 height) {
    buf->width = width;
    buf->height = height;
    // One spare word keeps an empty picture's store a real allocation, so that "no
    // store" and "no pixels" stay different things.
    buf->pixels =
        static_cast<u32*>(std::malloc((static_cast<std::size_t>(width) * height + 1) * 4));
    return buf->pixels;
}

void ImageFree(ImageBuffer* buf) {
    if (buf->pixels != nullptr) {
        std::free(buf->pixels);
        buf->pixels = nullptr;
    }
}

bool TgaSave(const char* path, TgaImage* img) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        Say("TGA: No se ha podido crear %s\n", path);
        return false;
    }
    if (img->imageType != kTrueColor) {
        PrintTypeNotSupported();
        std::fclose(file);
        return false;
    }
    if (img->bitsPerPixel != 32 && img->bitsPerPixel != 24) {
        PrintDepthNotSupported(img->bitsPerPixel);
        std::fclose(file);
        return false;
    }
    if (img->image.pixels == nullptr) {
        Say("TGA: No hay imagen que guardar en %s\n", path);
        std::fclose(file);
        return false;
    }
    // The header describes what follows it: the store's size, and no ID field when the
    // record holds none.
    img->width = img->image.width;
    img->height = img->image.height;
    if (img->idField == nullptr) {
        img->idLength = 0;
    }
    img->descriptor = static_cast<u8>((img->descriptor & ~kRightToLeft) | kTopToBottom);
    WriteHeader(file, img);
    if (img->idField != nullptr) {
        std::fwrite(img->idField, 1, img->idLength, file);
    }
    const bool written = WritePixels(file, img) && std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        Say("TGA: No se ha podido escribir %s\n", path);
        return false;
    }
    return true;
}

bool TgaSetDepth24(TgaImage* img) {
    img->bitsPerPixel = 24;
    img->descriptor = static_cast<u8>(img->descriptor & ~kAlphaBits);
    return true;
}

bool TgaSetDepth32(TgaImage* img) {
    img->bitsPerPixel = 32;
    img->descriptor = static_cast<u8>((img->descriptor & ~kAlphaBits) | 8);
    return true;
}

void TgaSetMessageStream(std::FILE* stream) {
    messageStream = stream;
}
