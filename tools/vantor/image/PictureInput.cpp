/*
 * Tells picture files apart by their first bytes, decodes JPEGs into the tool's pixel order and
 * puts into words why a TGA or JPEG was refused. For a TGA, TgaFileRefusal looks at the file's
 * length first and then hands the header fields to TgaRefusal. For a JPEG, ReadJpeg goes through
 * the file twice, once for the header and once for the pixels, so that it can name a cause the
 * loader does not give. Nothing is kept between calls. An empty TGA refusal means that no cause
 * was found, not that the file loaded.
 */
#include "PictureInput.h"

#include <cstdio>
#include <cstring>

#include "base/RegularFile.h"
#include "image/ImageLimits.h"
#include "image/Jpeg.h"
#include "pictures_io/PngReader.h"
#include "platform/JpegDecoder.h"
#include "runtime/DataFolder.h"
#include "vantor/cli/FileProblems.h"

namespace {

constexpr u8 kTrueColor = 2;

std::string SizeRefusal(u32 width, u32 height) {
    // The shift turns bytes into whole MiB. At four bytes a pixel, 4096 x 4096 comes to 64 MiB.
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the readers take (" + std::to_string(kMaxImageBytes >> 20) +
           " MiB of 32-bit pixels, such as 4096 x 4096)";
}

// The decoder's own reading of the header: the loader says only whether it decoded.
bool ReadJpegHeader(const std::string& path, JpegInput* input) {
    JpegProperties props;
    props.inputFile = path.c_str();
    if (JpegDecoderInit(&props) != 0) {
        return false;
    }
    // The result is held until the decoder has been freed, so both outcomes free it. After a
    // failure the fields of input keep their earlier values.
    const bool read = JpegDecoderRead(&props, kJpegReadParameters) == 0;
    JpegDecoderFree(&props);
    if (read) {
        input->width = props.imageWidth;
        input->height = props.imageHeight;
        input->components = props.imageChannels;
    }
    return read;
}

} // namespace

std::vector<std::string> ShowPictureProblems() {
    std::vector<std::string> problems;
    for (const std::string& path : ShowDataFiles()) {
        // The .fnt files are checked with the TGA reader as well. The comparison is
        // case-sensitive, so a name ending in ".TGA" is passed over.
        if (!path.ends_with(".tga") && !path.ends_with(".fnt")) {
            continue;
        }
        std::string why = ReadProblem(path);
        if (why.empty()) {
            TgaImage image;
            TgaInit(&image);
            if (!TgaLoad(path.c_str(), &image)) {
                why = TgaFileRefusal(path, image);
                // The length and header can look acceptable although the load failed, so a general
                // reason stands in; an empty one would drop the file from the list.
                if (why.empty()) {
                    why = "the TGA reader refused it";
                }
            }
            // Needed after a failed load too, which may have made a pixel store, and only once
            // TgaFileRefusal has read the record.
            TgaFree(&image);
        }
        if (!why.empty()) {
            problems.push_back("cannot read '" + path + "' as TGA: " + why +
                               "; the show goes on without it");
        }
    }
    return problems;
}

bool LooksLikeJpeg(const std::string& path) {
    std::FILE* file = OpenRegularFile(path.c_str());
    if (file == nullptr) {
        return false;
    }
    // Kept as int because EOF is negative and so matches neither byte: a file of one byte or none
    // is no JPEG. The declarators run left to right, so a is the first byte.
    const int a = std::fgetc(file), b = std::fgetc(file);
    std::fclose(file);
    return a == 0xFF && b == 0xD8;
}

PictureKind SniffPicture(const std::string& path) {
    u8 bytes[8] = {};
    std::size_t count = 0;
    if (std::FILE* file = OpenRegularFile(path.c_str())) {
        count = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
    }
    // The count keeps a short file from being judged on the zeros left in the buffer. A file that
    // cannot be opened has a count of 0 and falls through to Tga, whose reader then reports the
    // failure.
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        return PictureKind::Jpeg;
    }
    return HasPngSignature(bytes, count) ? PictureKind::Png : PictureKind::Tga;
}

const char* PictureKindName(PictureKind kind) {
    switch (kind) {
    case PictureKind::Jpeg:
        return "JPEG";
    case PictureKind::Png:
        return "PNG";
    case PictureKind::Tga:
        break;
    }
    return "TGA";
}

std::string TgaFileRefusal(const std::string& path, const TgaImage& image) {
    constexpr long kTgaHeaderBytes = 18;
    // Stays -1 when the file cannot be opened or measured. Neither length message applies then,
    // and the header fields decide; a file of 10 bytes, by contrast, is refused as shorter than
    // 18.
    long size = -1;
    if (std::FILE* file = OpenRegularFile(path.c_str())) {
        if (std::fseek(file, 0, SEEK_END) == 0) {
            size = std::ftell(file);
        }
        std::fclose(file);
    }
    // Past its end the reader reads every byte as 255: no header to speak of.
    if (size == 0) {
        return "the file is empty";
    }
    if (size > 0 && size < kTgaHeaderBytes) {
        return "the file is " + std::to_string(size) + " bytes, shorter than a TGA header (" +
               std::to_string(kTgaHeaderBytes) + ")";
    }
    return TgaRefusal(image);
}

std::string TgaRefusal(const TgaImage& image) {
    const std::string onlyTrueColour = "; the reader takes uncompressed true colour only";
    // The first cause found is the one reported, in the order type, size, depth: a run-length
    // encoded picture of 16 bpp is refused for its encoding, not its depth.
    switch (image.imageType) {
    case kTrueColor:
        break;
    case 0:
        return "the file holds no picture (image type 0)";
    case 1:
        return "a colour-mapped (palette) picture" + onlyTrueColour;
    case 3:
        return "a greyscale picture" + onlyTrueColour;
    case 9:
    case 10:
    case 11:
        return "run-length encoded (RLE, image type " + std::to_string(image.imageType) + ")" +
               onlyTrueColour;
    default:
        return "image type " + std::to_string(image.imageType) + " is not a TGA picture" +
               onlyTrueColour;
    }
    if (!ImageSizeAllowed(image.width, image.height)) {
        return SizeRefusal(image.width, image.height);
    }
    if (image.bitsPerPixel != 24 && image.bitsPerPixel != 32) {
        return std::to_string(image.bitsPerPixel) + " bpp; the reader takes 24 and 32 bpp only";
    }
    return {};
}

JpegInput ReadJpeg(const std::string& path) {
    JpegInput input;
    // Kept apart from decoded: a refusal further down still leaves the width, height and
    // components filled in, and image dump prints them.
    input.headerRead = ReadJpegHeader(path, &input);
    if (!input.headerRead) {
        input.refusal = "not a JPEG file the decoder can read (damaged or cut short)";
        return input;
    }
    if (input.components == 4) {
        input.refusal = "a CMYK (4-component) JPEG; the loader takes greyscale and colour only";
        return input;
    }
    if (input.components != 1 && input.components != 3) {
        input.refusal = "a JPEG of " + std::to_string(input.components) +
                        " components; the loader takes greyscale and colour only";
        return input;
    }
    // Checked on the header's numbers, before JpegLoad is asked to decode a picture of that size.
    if (!ImageSizeAllowed(input.width, input.height)) {
        input.refusal = SizeRefusal(input.width, input.height);
        return input;
    }
    u32* pixels = nullptr;
    u16 width = 0, height = 0;
    if (!JpegLoad(path.c_str(), &pixels, &width, &height)) {
        input.refusal = "the JPEG's data is damaged or cut short";
        return input;
    }
    // The loader puts red in the low byte; the tool speaks the TGA packing.
    input.pixels.resize(std::size_t{width} * height);
    for (std::size_t i = 0; i < input.pixels.size(); ++i) {
        const u32 p = pixels[i];
        // Swaps red and blue and leaves green in place: 0x00332211 becomes 0x00112233. The top
        // byte is not carried over, so it comes out as 0.
        input.pixels[i] = (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
    // The array from JpegLoad belongs to the caller, and the copy above is complete by now.
    delete[] pixels;
    input.decoded = true;
    return input;
}
