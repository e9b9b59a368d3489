#include "TextureOutput.h"

#include <cstdio>
#include <cstring>

#include "PngFile.h"
#include "image/Tga.h"

namespace {

bool EndsWith(const std::string& text, const char* ending) {
    const std::size_t n = std::strlen(ending);
    return text.size() > n && text.compare(text.size() - n, n, ending) == 0;
}

bool WriteRaw(const std::string& path, const u32* pixels, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    auto put = [file](u32 word) {
        const u8 bytes[4] = {u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24)};
        return std::fwrite(bytes, 1, 4, file) == 4;
    };
    bool ok = put(u32(width)) && put(u32(height));
    const std::size_t count = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; ok && i < count; ++i) {
        ok = put(pixels[i]);
    }
    return std::fclose(file) == 0 && ok;
}

bool WriteTga(const std::string& path, const u32* pixels, int width, int height) {
    TgaImage image;
    TgaInit(&image);
    if (ImageAlloc(&image.image, u16(width), u16(height)) == nullptr) {
        return false;
    }
    std::memcpy(image.image.pixels, pixels, std::size_t(width) * std::size_t(height) * 4);
    image.imageType = 2; // uncompressed true colour
    TgaSetDepth24(&image);
    const bool ok = TgaSave(path.c_str(), &image);
    TgaFree(&image);
    return ok;
}

} // namespace

OutputFormat OutputFormatOf(const std::string& path) {
    if (EndsWith(path, ".png")) {
        return OutputFormat::Png;
    }
    if (EndsWith(path, ".tga")) {
        return OutputFormat::Tga;
    }
    if (EndsWith(path, ".raw")) {
        return OutputFormat::Raw;
    }
    return OutputFormat::Unknown;
}

bool WriteLayerPicture(const std::string& path, OutputFormat format, const u32* pixels, int width,
                       int height) {
    switch (format) {
    case OutputFormat::Png:
        return WritePackedPng(path, pixels, width, height);
    case OutputFormat::Tga:
        return WriteTga(path, pixels, width, height);
    case OutputFormat::Raw:
        return WriteRaw(path, pixels, width, height);
    case OutputFormat::Unknown:
        break;
    }
    return false;
}
