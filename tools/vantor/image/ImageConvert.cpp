/*
 * Converts one picture file to PNG or TGA by way of a common form, packed pixels plus the loaded
 * record when the input is a TGA. RunImageConvert settles the output format and the overwrite
 * check before it reads, then picks the reader by the input's first bytes and the writer by the
 * output's extension. Helpers hand back a bool and leave the printing of reasons to
 * RunImageConvert. The TGA record is released only at the end, because a TGA output may be written
 * from it.
 */
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ImageCommands.h"
#include "PictureInput.h"
#include "image/Tga.h"
#include "pictures_io/PictureFiles.h"
#include "pictures_io/PngReader.h"
#include "vantor/cli/FileProblems.h"
#include "vantor/cli/OutputChecks.h"

namespace {

const OperandSpec kConvertOperands[] = {{"IN"}, {"OUT"}};

enum class Format { Png, Tga, Unknown };

Format FormatOf(const std::string& path) {
    // The last dot of the whole path counts: "shot.final.TGA" gives Tga, while "dir.png/shot"
    // yields "png/shot" and so Unknown, as does a path without a dot.
    const std::size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) {
        // std::tolower is undefined for negative values other than EOF, which a plain char may
        // hold for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (ext == "png") {
        return Format::Png;
    }
    if (ext == "tga") {
        return Format::Tga;
    }
    return Format::Unknown;
}

// The picture to write, packed 0xAARRGGBB top row first, and for a TGA input the
// record it came from (so that a TGA written again keeps its depth, alpha and ID field).
struct Picture {
    TgaImage tga;
    bool fromTga = false;
    std::vector<u32> pixels;
    int width = 0;
    int height = 0;
};

// A JPEG or PNG as its reader gave it (JpegInput, PngInput); false, with the
// reader's refusal, when it did not decode.
template <typename Decoded> bool TakeDecoded(Decoded decoded, Picture* out, std::string* problem) {
    if (!decoded.decoded) {
        *problem = decoded.refusal;
        return false;
    }
    // The result was taken by value, so its pixels can be moved out instead of copied.
    out->pixels = std::move(decoded.pixels);
    out->width = int(decoded.width);
    out->height = int(decoded.height);
    return true;
}

bool ReadTga(const char* path, Picture* out) {
    // The record stays filled in after a failed load too, since RunImageConvert passes it to
    // TgaFileRefusal to find the reason.
    TgaInit(&out->tga);
    out->fromTga = true;
    if (!TgaLoad(path, &out->tga)) {
        return false;
    }
    const ImageBuffer& image = out->tga.image;
    // Copied so that the PNG writer finds the pixels in the same place for each kind of input. The
    // first factor is widened so that the product is computed in std::size_t.
    out->pixels.assign(image.pixels, image.pixels + std::size_t{image.width} * image.height);
    out->width = image.width;
    out->height = image.height;
    return true;
}

bool WriteTga(const std::string& path, Picture* picture, std::string* problem) {
    // This path writes from the record and ignores the pixels vector, so a change made to the
    // vector alone would not reach a TGA that came from a TGA.
    if (picture->fromTga) {
        return WriteTgaRecord(path, &picture->tga, problem);
    }
    return WriteTga24(path, picture->pixels.data(), picture->width, picture->height, problem);
}

} // namespace

const CommandSpec kImageConvertCommand = {
    "image convert",
    "IN OUT",
    "read a TGA, JPEG or PNG picture and write it as PNG or TGA",
    {},
    kConvertOperands,
    "IN is told by its first bytes: a JPEG or PNG signature, else a TGA (TGA and JPEG\n"
    "through the show's own readers, PNG through libpng). OUT's extension chooses the\n"
    "format, in any case: .png (RGB, alpha dropped) or .tga (a TGA input keeps its\n"
    "depth, alpha and ID field; a JPEG or PNG becomes 24-bit), top row first. Exit 0\n"
    "on success, 1 when IN cannot be read or OUT written, 2 on wrong arguments.\n",
};

int RunImageConvert(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early =
        ReadCommandLine(kImageConvertCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    const std::string& in = arguments.Operands()[0];
    const std::string& out = arguments.Operands()[1];
    const Format format = FormatOf(out);
    if (format == Format::Unknown) {
        return WrongArgument(kImageConvertCommand, console,
                             "OUT must end in .png or .tga, not '" + out + "'");
    }
    if (RefusesToOverwriteInput(console, "vantor image convert", in, out)) {
        return 1;
    }
    // If ReadProblem already gives a reason, the sniffing is skipped and the kind stays Tga.
    // ReadTga is still tried, and when it fails that first reason is kept, because TgaFileRefusal
    // is asked only while problem is empty.
    std::string problem = ReadProblem(in);
    const PictureKind kind = problem.empty() ? SniffPicture(in) : PictureKind::Tga;
    Picture picture;
    bool read = false;
    if (kind == PictureKind::Jpeg) {
        read = TakeDecoded(ReadJpeg(in), &picture, &problem);
    } else if (kind == PictureKind::Png) {
        read = TakeDecoded(ReadPngFile(in), &picture, &problem);
    } else {
        read = ReadTga(in.c_str(), &picture);
        if (!read && problem.empty()) {
            problem = TgaFileRefusal(in, picture.tga);
        }
    }
    int status = 0;
    if (!read) {
        // The reason can still be empty when the TGA header shows nothing wrong; the colon is then
        // left out.
        std::fprintf(console.err, "vantor image convert: cannot read '%s' as %s%s%s\n", in.c_str(),
                     PictureKindName(kind), problem.empty() ? "" : ": ", problem.c_str());
        status = 1;
    } else {
        std::string reason;
        const bool written =
            format == Format::Png
                ? WritePng(out, {picture.pixels.data(), picture.width, picture.height}, &reason)
                : WriteTga(out, &picture, &reason);
        if (!written) {
            std::fprintf(console.err, "vantor image convert: cannot write '%s': %s\n", out.c_str(),
                         reason.c_str());
            status = 1;
        }
    }
    TgaFree(&picture.tga);
    return status;
}
