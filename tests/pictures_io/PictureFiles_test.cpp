// The one PNG writer and the one 24-bit TGA writer, read back by libpng and by
// the bytes of the file.
#include "pictures_io/PictureFiles.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/TgaFixtures.h"

namespace {

// 3 x 2, every channel of every pixel different, alpha that must not show.
const std::vector<u32> kArgbTopFirst = {0x80102030, 0x00405060, 0xFF708090,
                                        0x11A0B0C0, 0x22D0E0F0, 0x33010203};
// The six pixels of kArgbTopFirst as bytes with the top byte of each word dropped: 0x80102030
// becomes 0x10, 0x20, 0x30. Both writers are checked against this one list.
const std::vector<u8> kRgbTopFirst = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90,
                                      0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0x01, 0x02, 0x03};

// Uses libpng's simplified reader: the first call takes in the header and the second delivers the
// pixels. A file that cannot be opened gives an empty vector and leaves width and height
// untouched, so the caller's comparison fails rather than the reader.
std::vector<u8> ReadPngRgb(const std::string& path, png_uint_32* width, png_uint_32* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {};
    }
    EXPECT_EQ(image.format, PNG_FORMAT_RGB); // no alpha channel in the file
    // Must be settled before the buffer is sized, because PNG_IMAGE_SIZE follows the format: 3 x 2
    // pixels of RGB need 18 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<u8> bytes(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr);
    *width = image.width;
    *height = image.height;
    return bytes;
}

TEST(WritePng, EveryPackingAndRowOrderGivesTheSamePicture) {
    // The same picture as GL reads it back: bytes R, G, B, A, bottom row first.
    std::vector<u32> rgbaBottomFirst;
    // Rows go in from the bottom up, so the first word pushed is built from kRgbTopFirst[9], the
    // start of the lower row.
    for (int y = 1; y >= 0; --y) {
        for (int x = 0; x < 3; ++x) {
            const u8* rgb = &kRgbTopFirst[(y * 3 + x) * 3];
            u32 word = 0;
            const u8 bytes[4] = {rgb[0], rgb[1], rgb[2], 0x7F};
            // Copying the bytes keeps R, G, B, A in memory order whatever the machine's
            // endianness; shifting them into a word would not.
            std::memcpy(&word, bytes, 4);
            rgbaBottomFirst.push_back(word);
        }
    }
    const PictureView views[] = {
        {kArgbTopFirst.data(), 3, 2},
        {rgbaBottomFirst.data(), 3, 2, PixelPacking::Rgba, RowOrder::BottomFirst},
    };
    for (int i = 0; i < 2; ++i) {
        const std::string path = ScratchPath("write_png_" + std::to_string(i) + ".png");
        ASSERT_TRUE(WritePng(path, views[i])) << i;
        png_uint_32 width = 0, height = 0;
        EXPECT_EQ(ReadPngRgb(path, &width, &height), kRgbTopFirst) << i;
        EXPECT_EQ(width, 3u);
        EXPECT_EQ(height, 2u);
    }
}

// A path that cannot be opened, a width of zero and missing pixels must each be reported as false.
// /dev/full is the subtle one: it opens normally and fails only when data reaches it, which for so
// small a file may be as late as the final flush or close.
TEST(WritePng, RefusesWhatItCannotWrite) {
    EXPECT_FALSE(WritePng("/nonexistent/dir/a.png", {kArgbTopFirst.data(), 3, 2}));
    EXPECT_FALSE(WritePng(ScratchPath("empty.png"), {kArgbTopFirst.data(), 0, 2}));
    EXPECT_FALSE(WritePng(ScratchPath("no_pixels.png"), {nullptr, 3, 2}));
    EXPECT_FALSE(WritePng("/dev/full", {kArgbTopFirst.data(), 3, 2}));
}

TEST(WriteTga24, TopRowFirstBlueGreenRedWithoutAlpha) {
    const std::string path = ScratchPath("write_tga24.tga");
    ASSERT_TRUE(WriteTga24(path, kArgbTopFirst.data(), 3, 2));
    std::vector<u8> pixels;
    for (std::size_t i = 0; i < kRgbTopFirst.size(); i += 3) {
        pixels.insert(pixels.end(), {kRgbTopFirst[i + 2], kRgbTopFirst[i + 1], kRgbTopFirst[i]});
    }
    EXPECT_EQ(ReadBytes(path), MakeTga(2, 3, 2, 24, 0x20, "", pixels));
    EXPECT_FALSE(WriteTga24("/nonexistent/dir/a.tga", kArgbTopFirst.data(), 3, 2));
    // 70000 does not fit the 16-bit width of a TGA header. The array holds only six pixels, so the
    // refusal has to come before any pixel is read.
    EXPECT_FALSE(WriteTga24(ScratchPath("too_wide.tga"), kArgbTopFirst.data(), 70000, 1));
}

} // namespace
