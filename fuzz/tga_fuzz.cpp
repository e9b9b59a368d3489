// Feeds arbitrary bytes to the TGA reader through the same stream code as TgaLoad.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "image/Tga.h"
#include "image/TgaFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's messages are part of what it does; keep them out of the fuzzer's log.
    return std::freopen("/dev/null", "w", stdout) == nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint8_t empty = 0; // an empty input is a stream at its end, not "no stream"
    std::FILE* stream = fmemopen(size == 0 ? &empty : const_cast<std::uint8_t*>(data), size, "rb");
    if (stream == nullptr) {
        return 0;
    }
    TgaImage img;
    TgaInit(&img);
    if (TgaLoadFile(stream, &img)) {
        // Touch every pixel so that the sanitizer sees a store smaller than its size.
        volatile std::uint32_t sum = 0;
        for (std::size_t i = 0; i < std::size_t{img.image.width} * img.image.height; ++i) {
            sum = sum + img.image.pixels[i];
        }
    }
    TgaFree(&img);
    std::fclose(stream);
    return 0;
}
