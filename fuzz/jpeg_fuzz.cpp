// Feeds arbitrary bytes to the JPEG loader through the same decode as JpegLoad.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "image/JpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint8_t empty = 0; // an empty input is a stream at its end, not "no stream"
    std::FILE* stream = fmemopen(size == 0 ? &empty : const_cast<std::uint8_t*>(data), size, "rb");
    if (stream == nullptr) {
        return 0;
    }
    u32* pixels = nullptr;
    u16 width = 0, height = 0;
    if (JpegLoadFile(stream, &pixels, &width, &height)) {
        volatile u32 sum = 0;
        for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
            sum = sum + pixels[i];
        }
        delete[] pixels;
    }
    std::fclose(stream);
    return 0;
}
