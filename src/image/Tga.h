#pragma once

#include <cstdio>

#include "base/IntTypes.h"

// A decoded picture: width x height pixels packed 0xAARRGGBB, row 0 at the top,
// each row left to right. The store comes from malloc and goes back with free.
struct ImageBuffer {
    u16 width = 0;
    u16 height = 0;
    u32* pixels = nullptr;
};

// The caller's record of a TGA file: a copy of the 18-byte header, the image ID
// bytes and the decoded picture.
struct TgaImage {
    u8 idLength = 0;
    u8 colorMapType = 0;
    u8 imageType = 0;
    u16 colorMapStart = 0;
    u16 colorMapLength = 0;
    u8 colorMapDepth = 0;
    u16 xOrigin = 0;
    u16 yOrigin = 0;
    u16 width = 0;
    u16 height = 0;
    u8 bitsPerPixel = 0;
    u8 descriptor = 0;
    u8* idField = nullptr;
    ImageBuffer image;
};

void TgaInit(TgaImage* img);
// What a file can make the reader allocate is fixed, whatever its size: the ID
// field (at most 255 bytes), the picture (at most kMaxImageBytes, 64 MiB) and one
// row of the file's pixels. A file that is not a regular file reads as missing.
bool TgaLoad(const char* path, TgaImage* img);
void TgaFree(TgaImage* img);
u32* ImageAlloc(ImageBuffer* buf, u16 width, u16 height);
void ImageFree(ImageBuffer* buf);
bool TgaSave(const char* path, TgaImage* img);
bool TgaSetDepth24(TgaImage* img);
bool TgaSetDepth32(TgaImage* img);

// Where the module prints its messages: standard output unless a program keeps that
// for itself (the maker's tool sends them to its error stream); null goes back to it.
void TgaSetMessageStream(std::FILE* stream);
