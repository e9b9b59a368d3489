#include <cstddef>
#include <cstdio>

#include "ImageCommands.h"
#include "base/RegularFile.h"
#include "image/Tga.h"

// The reader prints its own messages on standard output as it goes; the JSON comes
// after them as the last line (the tool's console output is standard output), so
// that a script can take the last line alone.
int RunImageDump(int argc, char** argv, const Console& console) {
    if (argc != 2) {
        std::fputs("usage: vantor image dump FILE.tga\n", console.err);
        return 2;
    }
    TgaImage img;
    TgaInit(&img);
    const bool ok = TgaLoad(argv[1], &img);
    if (const char* problem = ok ? nullptr : RegularFileProblem(argv[1])) {
        std::fprintf(console.err, "vantor: image dump: cannot open %s, which %s\n", argv[1], problem);
    }
    std::fprintf(console.out, "{\"ok\":%s,\"width\":%u,\"height\":%u,\"bitsPerPixel\":%u,\"imageType\":%u,"
                "\"descriptor\":%u,\"idLength\":%u,\"pixels\":[",
                ok ? "true" : "false", unsigned{img.width}, unsigned{img.height},
                unsigned{img.bitsPerPixel}, unsigned{img.imageType}, unsigned{img.descriptor},
                unsigned{img.idLength});
    // A failed load may have made a store without filling it: only a loaded picture
    // has pixels to show.
    if (ok) {
        const std::size_t count = std::size_t{img.image.width} * img.image.height;
        for (std::size_t i = 0; i < count; ++i) {
            std::fprintf(console.out, i == 0 ? "\"%08X\"" : ",\"%08X\"",
                         unsigned{img.image.pixels[i]});
        }
    }
    std::fprintf(console.out, "]}\n");
    TgaFree(&img);
    return ok ? 0 : 1;
}
