// vantor image dump [--header] FILE: a TGA or JPEG file through the show's own
// reader, as one line of JSON on standard output. The reader's own messages (in its
// language) and the reason for a refusal (in English) go to standard error, so that
// standard output is the JSON alone.

#include <cstddef>
#include <cstdio>
#include <string>

#include "ImageCommands.h"
#include "PictureInput.h"
#include "image/Tga.h"
#include "vantor/cli/FileProblems.h"

namespace {

constexpr OptionSpec kDumpOptions[] = {
    FlagOption("--header", "print the header fields only, without the pixel list"),
};
constexpr const OptionSpec& kHeader = OptionNamed(kDumpOptions, "--header");
const OperandSpec kDumpOperands[] = {{"FILE"}};

void PrintPixels(std::FILE* out, const u32* pixels, std::size_t count) {
    std::fputs(",\"pixels\":[", out);
    for (std::size_t i = 0; i < count; ++i) {
        std::fprintf(out, i == 0 ? "\"%08X\"" : ",\"%08X\"", unsigned{pixels[i]});
    }
    std::fputc(']', out);
}

int DumpTga(const std::string& path, bool header, const Console& console, std::string* refusal) {
    TgaImage img;
    TgaInit(&img);
    const bool ok = TgaLoad(path.c_str(), &img);
    if (!ok && refusal->empty()) {
        *refusal = SniffPicture(path) == PictureKind::Png
                       ? "a PNG picture; image dump reads TGA and JPEG files (image convert "
                         "reads PNG too)"
                       : TgaFileRefusal(path, img);
    }
    std::fprintf(console.out,
                 "{\"ok\":%s,\"width\":%u,\"height\":%u,\"bitsPerPixel\":%u,\"imageType\":%u,"
                 "\"descriptor\":%u,\"idLength\":%u",
                 ok ? "true" : "false", unsigned{img.width}, unsigned{img.height},
                 unsigned{img.bitsPerPixel}, unsigned{img.imageType}, unsigned{img.descriptor},
                 unsigned{img.idLength});
    // A failed load may have made a store without filling it: only a loaded picture
    // has pixels to show.
    if (!header) {
        PrintPixels(console.out, img.image.pixels,
                    ok ? std::size_t{img.image.width} * img.image.height : 0);
    }
    std::fputs("}\n", console.out);
    TgaFree(&img);
    return ok ? 0 : 1;
}

int DumpJpeg(const std::string& path, bool header, const Console& console, std::string* refusal) {
    const JpegInput jpeg = ReadJpeg(path);
    if (!jpeg.decoded) {
        *refusal = jpeg.refusal;
    }
    std::fprintf(console.out, "{\"ok\":%s,\"width\":%u,\"height\":%u,\"components\":%d",
                 jpeg.decoded ? "true" : "false", unsigned{jpeg.width}, unsigned{jpeg.height},
                 jpeg.components);
    if (!header) {
        PrintPixels(console.out, jpeg.pixels.data(), jpeg.pixels.size());
    }
    std::fputs("}\n", console.out);
    return jpeg.decoded ? 0 : 1;
}

} // namespace

const CommandSpec kImageDumpCommand = {
    "image dump",
    "[--header] FILE",
    "load a TGA or JPEG picture with the show's readers and print it as one line of JSON",
    kDumpOptions,
    kDumpOperands,
    "A TGA file gives its header fields (width, height, bitsPerPixel, imageType,\n"
    "descriptor, idLength), a JPEG file its width, height and components; then pixels,\n"
    "the decoded picture as AARRGGBB words, top row first (empty when the load failed).\n"
    "The reader's messages and the reason for a refusal go to standard error. Exit 0\n"
    "when the file loaded, 1 when it did not, 2 on wrong arguments.\n",
};

int RunImageDump(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kImageDumpCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    const std::string& path = arguments.Operands()[0];
    const bool header = arguments.Has(kHeader);
    // The TGA reader takes whatever is no JPEG, and says itself when it cannot open it.
    std::string refusal = ReadProblem(path);
    const int status = refusal.empty() && LooksLikeJpeg(path)
                           ? DumpJpeg(path, header, console, &refusal)
                           : DumpTga(path, header, console, &refusal);
    if (status != 0) {
        std::fprintf(console.err, "vantor image dump: cannot read '%s'%s%s\n", path.c_str(),
                     refusal.empty() ? "" : ": ", refusal.c_str());
    }
    return status;
}
