/*
 * Converts one picture file to PNG or TGA. The output format comes from OUT's extension and is
 * settled before any file is opened, while the input kind comes from the first two bytes of IN.
 * Both readers fill the same Picture with pixels in one packing, so the PNG writer need not know
 * the source. A TGA input also keeps its loaded record, which the TGA writer uses in place of the
 * pixels.
 */
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "ImageCommands.h"
#include "OutputChecks.h"
#include "base/RegularFile.h"
#include "image/Jpeg.h"
#include "image/Tga.h"
#include "pictures_io/PictureFiles.h"

namespace {

enum class Format { Png, Tga, Unknown };

// Takes what follows the last dot, in lower case, so `a.PNG` gives Png. A dot in a directory name
// does no harm: `out.d/pic` yields `d/pic`, which is Unknown.
Format FormatOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) {
        // tolower is undefined for negative values other than EOF, hence the step through unsigned
        // char for bytes above 0x7F.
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

// TGA files have no signature; JPEG files start with a start-of-image marker.
bool LooksLikeJpeg(const char* path) {
    std::FILE* file = OpenRegularFile(path);
    if (file == nullptr) {
        return false;
    }
    // The declarators are evaluated left to right, so a is the first byte. A file shorter than two
    // bytes yields EOF, matches neither value and goes on to the TGA reader.
    const int a = std::fgetc(file), b = std::fgetc(file);
    std::fclose(file);
    return a == 0xFF && b == 0xD8;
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

bool ReadJpeg(const char* path, Picture* out) {
    u32* pixels = nullptr;
    u16 width = 0, height = 0;
    if (!JpegLoad(path, &pixels, &width, &height)) {
        return false;
    }
    // The loader puts red in the low byte; the writers take the TGA packing.
    out->pixels.resize(std::size_t{width} * height);
    // Swaps red and blue and leaves the top byte 0: p = 0x00332211 (red 0x11, green 0x22, blue
    // 0x33) becomes 0x00112233.
    for (std::size_t i = 0; i < out->pixels.size(); ++i) {
        const u32 p = pixels[i];
        out->pixels[i] = (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
    delete[] pixels;
    out->width = width;
    out->height = height;
    return true;
}

bool ReadTga(const char* path, Picture* out) {
    TgaInit(&out->tga);
    out->fromTga = true;
    if (!TgaLoad(path, &out->tga)) {
        return false;
    }
    const ImageBuffer& image = out->tga.image;
    // Copies the pixels for the PNG path; the record keeps its own store until TgaFree. Widening
    // to size_t first keeps the product from being computed in a narrower type.
    out->pixels.assign(image.pixels, image.pixels + std::size_t{image.width} * image.height);
    out->width = image.width;
    out->height = image.height;
    return true;
}

bool WriteTga(const char* path, Picture* picture, std::string* problem) {
    if (picture->fromTga) {
        return WriteTgaRecord(path, &picture->tga, problem);
    }
    return WriteTga24(path, picture->pixels.data(), picture->width, picture->height, problem);
}

} // namespace

int RunImageConvert(int argc, char** argv, const Console& console) {
    if (argc != 3) {
        std::fputs("usage: vantor image convert IN OUT   (IN: .tga or JPEG; OUT: .png or .tga)\n",
                   console.err);
        return 2;
    }
    const char* in = argv[1];
    const char* out = argv[2];
    const Format format = FormatOf(out);
    if (format == Format::Unknown) {
        std::fprintf(console.err, "vantor: image convert: %s: write .png or .tga\n", out);
        return 2;
    }
    // Checked ahead of the readers so that an unopenable input gets its specific reason, not the
    // general "cannot read" message below.
    if (const char* problem = RegularFileProblem(in)) {
        std::fprintf(console.err, "vantor: image convert: cannot open %s, which %s\n", in, problem);
        return 1;
    }
    if (RefusesToOverwriteInput(console, "vantor: image convert", in, out)) {
        return 1;
    }
    Picture picture;
    const bool jpeg = LooksLikeJpeg(in);
    const bool read = jpeg ? ReadJpeg(in, &picture) : ReadTga(in, &picture);
    int status = 0;
    std::string problem;
    // The write happens inside the second condition of this chain, so it runs only after a
    // successful read, and status stays 0 only when both steps succeed.
    if (!read) {
        std::fprintf(console.err, "vantor: image convert: cannot read %s as %s\n", in,
                     jpeg ? "JPEG" : "TGA");
        status = 1;
    } else if (format == Format::Png
                   ? !WritePng(out, {picture.pixels.data(), picture.width, picture.height},
                               &problem)
                   : !WriteTga(out, &picture, &problem)) {
        std::fprintf(console.err, "vantor: image convert: cannot write %s: %s\n", out,
                     problem.c_str());
        status = 1;
    }
    TgaFree(&picture.tga);
    return status;
}
