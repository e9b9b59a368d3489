#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "image/Tga.h"

// Reading the pictures `vantor image` takes: TGA files (which have no signature) and
// JPEG files (which start with a start-of-image marker), each with the show's own
// reader, and PNG files through libpng, saying in English why one was refused.

// Whether path is a regular file that starts with a JPEG start-of-image marker.
bool LooksLikeJpeg(const std::string& path);

// What a picture file is by its first bytes: a JPEG start-of-image marker, the PNG
// signature, or else a TGA (which has none). A file that cannot be opened is a TGA,
// whose reader names the reason.
enum class PictureKind { Tga, Jpeg, Png };
PictureKind SniffPicture(const std::string& path);
const char* PictureKindName(PictureKind kind);

// Why the TGA reader refused a file, from the header it read; empty when nothing in
// the header explains it.
std::string TgaRefusal(const TgaImage& image);
// The same for the file at path, which may also be too short to hold a header.
std::string TgaFileRefusal(const std::string& path, const TgaImage& image);

// What the show's own pictures (data/*.tga and the font, TGA files read with the
// show's reader) would make it say as it loads them, in the tool's words: one line
// per picture it cannot read, "cannot read 'data/Font.fnt' as TGA: No such file or
// directory; the show goes on without it". Relative to the working directory.
std::vector<std::string> ShowPictureProblems();

// A JPEG file as the engine's loader reads it: the header's size and components,
// and the pixels packed 0xAARRGGBB (alpha 0) top row first when it decoded.
struct JpegInput {
    bool headerRead = false;
    bool decoded = false;
    u32 width = 0;
    u32 height = 0;
    int components = 0;
    std::vector<u32> pixels;
    std::string refusal; // why it did not decode, when it did not
};
JpegInput ReadJpeg(const std::string& path);
