/*
 * Chooses a picture format from the ending of a file name and writes one layer's pixels in that
 * format. Callers ask OutputFormatOf first and turn Unknown away, because WriteLayerPicture
 * answers it with a bare false and no reason.
 */
#include "TextureOutput.h"

#include <cstdio>
#include <cstring>

#include "atomic_file/AtomicFile.h"
#include "pictures_io/PictureFiles.h"

namespace {

// The text must be longer than the ending, so a file called just ".png" has no format.
bool EndsWith(const std::string& text, const char* ending) {
    const std::size_t n = std::strlen(ending);
    return text.size() > n && text.compare(text.size() - n, n, ending) == 0;
}

// Writes each word low byte first by shifting, so the file is the same on any host. A 2 x 3
// picture takes 8 + 6 * 4 = 32 bytes. The first short write clears ok and ends the loop.
bool WriteRaw(std::FILE* file, const u32* pixels, int width, int height) {
    auto put = [file](u32 word) {
        const u8 bytes[4] = {u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24)};
        return std::fwrite(bytes, 1, 4, file) == 4;
    };
    bool ok = put(u32(width)) && put(u32(height));
    const std::size_t count = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; ok && i < count; ++i) {
        ok = put(pixels[i]);
    }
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
                       int height, std::string* problem) {
    switch (format) {
    case OutputFormat::Png:
        return WritePng(path, {pixels, width, height}, problem);
    case OutputFormat::Tga:
        return WriteTga24(path, pixels, width, height, problem);
    case OutputFormat::Raw:
        return WriteFileAtomically(
            path, [&](std::FILE* file) { return WriteRaw(file, pixels, width, height); }, problem);
    case OutputFormat::Unknown:
        break;
    }
    return false;
}
