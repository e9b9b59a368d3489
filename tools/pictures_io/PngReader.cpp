#include "pictures_io/PngReader.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "base/RegularFile.h"
#include "image/ImageLimits.h"

namespace {

constexpr u8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string Damaged(const png_image& image) {
    return std::string("the PNG is damaged or cut short") +
           (image.message[0] != '\0' ? std::string(" (libpng: ") + image.message + ")" : "");
}

u32 BigEndian32(const u8* bytes) {
    return u32{bytes[0]} << 24 | u32{bytes[1]} << 16 | u32{bytes[2]} << 8 | u32{bytes[3]};
}

// libpng refuses a header whose sides pass its limits with a message of its own;
// said in words here, from the IHDR chunk's sides, when that is why.
std::string PastLibpngLimits(std::FILE* file) {
    u8 head[24] = {};
    if (std::fread(head, 1, sizeof head, file) != sizeof head ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return {};
    }
    const u32 width = BigEndian32(head + 16);
    const u32 height = BigEndian32(head + 20);
    if (width <= PNG_USER_WIDTH_MAX && height <= PNG_USER_HEIGHT_MAX) {
        return {};
    }
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels, past libpng's size limit (" + std::to_string(PNG_USER_WIDTH_MAX) + " x " +
           std::to_string(PNG_USER_HEIGHT_MAX) + ")";
}

} // namespace

bool HasPngSignature(const u8* bytes, std::size_t size) {
    return size >= sizeof kSignature && std::memcmp(bytes, kSignature, sizeof kSignature) == 0;
}

PngInput ReadPngFile(const std::string& path) {
    PngInput input;
    const char* openProblem = nullptr;
    std::FILE* file = OpenRegularFile(path.c_str(), &openProblem);
    if (file == nullptr) {
        input.refusal = openProblem != nullptr ? openProblem : "cannot be opened";
        return input;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng reports a damaged file by returning 0 with its reason in message; it
    // never ends the program and frees what it made when it fails.
    if (png_image_begin_read_from_stdio(&image, file) == 0) {
        std::rewind(file);
        const std::string limits = PastLibpngLimits(file);
        input.refusal = limits.empty() ? Damaged(image) : limits;
        std::fclose(file);
        return input;
    }
    input.width = image.width;
    input.height = image.height;
    input.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!ImageSizeAllowed(image.width, image.height)) {
        input.refusal = std::to_string(image.width) + " x " + std::to_string(image.height) +
                        " pixels, more than the readers take (" +
                        std::to_string(kMaxImageBytes >> 20) +
                        " MiB of 32-bit pixels, such as 4096 x 4096)";
        png_image_free(&image);
        std::fclose(file);
        return input;
    }
    // 16-bit samples without a gAMA or sRGB chunk are sRGB-encoded, as 8-bit ones
    // are and as the programs that write them mean them; libpng would otherwise
    // take them as linear light, brighten them on the way to 8 bits and
    // un-premultiply colours under alpha.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    image.format = PNG_FORMAT_BGRA;
    input.pixels.assign(std::size_t(image.width) * image.height, 0);
    if (png_image_finish_read(&image, nullptr, input.pixels.data(), 0, nullptr) == 0) {
        input.refusal = Damaged(image);
        input.pixels.clear();
        png_image_free(&image);
        std::fclose(file);
        return input;
    }
    std::fclose(file);
    input.decoded = true;
    return input;
}
