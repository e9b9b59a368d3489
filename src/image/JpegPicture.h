#pragma once

#include <string>
#include <utility>

#include "base/IntTypes.h"

// A JPEG picture that knows its own file: Load decodes it into the record's pixels
// (JpegLoad's packing and row order). The record owns its pixels.
struct JpegPicture {
    std::string fileName;
    u16 width = 0;
    u16 height = 0;
    u32* pixels = nullptr;

    JpegPicture() = default;
    explicit JpegPicture(std::string name) : fileName(std::move(name)) {}
    JpegPicture(const JpegPicture&) = delete;
    JpegPicture& operator=(const JpegPicture&) = delete;
    ~JpegPicture() { delete[] pixels; }

    // True when the file decoded; a failed load keeps the pixels it had.
    bool Load();
};
