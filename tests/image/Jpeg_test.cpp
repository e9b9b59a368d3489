/*
 * Encodes small pictures with libjpeg, runs them through the project's JPEG loader and compares
 * the returned pixel words, then does the same with files spoiled in known ways. Sound files must
 * give exact or nearly exact colours, with the top row first. Spoiled files must fail without
 * touching the caller's pixel pointer. Good and bad tables feed parameterized tests that write
 * each case to a scratch file of its own, while other tests call the stream entry point or the
 * JpegPicture record. A successful JpegLoad or JpegLoadFile hands over an array that the test
 * releases with delete[].
 */
#include "image/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JpegFixtures.h"
#include "TgaFixtures.h"
#include "image/JpegFile.h"
#include "image/JpegPicture.h"
#include "platform/JpegDecoder.h"

namespace {

// The name serves as test name, scratch file name and seed name at once. It therefore has to be
// unique in the table and use only letters, digits and underscores, which is what GoogleTest
// accepts.
struct FlatCase {
    const char* name;
    JpegShape shape;
    std::vector<u8> colour;
    u32 word; // every pixel: blue in bits 16-23, red in bits 0-7
};

class JpegFlatTest : public testing::TestWithParam<FlatCase> {};

// A single flat colour makes any pixel a full check of channel order: a loader that swapped red
// and blue would return 0x00FF0000 for the red case instead of 0x000000FF.
TEST_P(JpegFlatTest, PacksBlueHighAndRedLow) {
    const FlatCase& c = GetParam();
    const std::vector<u8> file = FlatJpeg(c.shape, c.colour);
    const std::string path = ScratchPath(std::string("flat_") + c.name + ".jpg");
    WriteBytes(path, file);
    KeepSeed("jpeg", std::string(c.name) + ".jpg", file);

    u32* pixels = nullptr;
    u16 width = 0, height = 0;
    ASSERT_TRUE(JpegLoad(path.c_str(), &pixels, &width, &height));
    EXPECT_EQ(width, c.shape.width);
    EXPECT_EQ(height, c.shape.height);
    // Colour stored as luminance and chrominance comes back within a step or two.
    const int tolerance = c.shape.ycc ? 2 : 0;
    for (int i = 0; i < width * height; ++i) {
        // Channels are compared one at a time because the tolerance applies to a byte. One step of
        // blue changes the whole word by 0x10000, so comparing words would turn a harmless
        // rounding into a failure. The top byte is compared too and has to be 0.
        for (int shift : {0, 8, 16, 24}) {
            const int got = (pixels[i] >> shift) & 0xFF, want = (c.word >> shift) & 0xFF;
            ASSERT_NEAR(got, want, tolerance) << "pixel " << i << " " << std::hex << pixels[i];
        }
    }
    delete[] pixels;
}

// An empty shape means the defaults: 8 x 8, RGB, baseline. The 16 x 8 and 8 x 16 cases would
// expose swapped dimensions, and the grey case expects its single sample 0x80 to be copied into
// all three colour bytes. Only the two ycc cases get a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Colours, JpegFlatTest,
    testing::Values(FlatCase{"red", {}, {255, 0, 0}, 0x000000FF},
                    FlatCase{"green", {}, {0, 255, 0}, 0x0000FF00},
                    FlatCase{"blue", {}, {0, 0, 255}, 0x00FF0000},
                    FlatCase{"white", {16, 8, 3, false}, {255, 255, 255}, 0x00FFFFFF},
                    FlatCase{"grey", {8, 16, 1, false}, {0x80}, 0x00808080},
                    FlatCase{"progressive_red", {8, 8, 3, true}, {255, 0, 0}, 0x000000FF},
                    FlatCase{"ycc_red", {8, 8, 3, false, true}, {255, 0, 0}, 0x000000FF},
                    FlatCase{"ycc_blue", {16, 16, 3, true, true}, {0, 0, 255}, 0x00FF0000}),
    [](const auto& info) { return std::string(info.param.name); });

// Flat pictures cannot show a flip or a wrong stride, so this one has six blocks whose colours
// depend on their place.
TEST(JpegLoad, KeepsTheDecodersRowsAndColumns) {
    // 24 x 16: red, green, blue blocks over white, black and blue blocks, top row first.
    const u8 colours[6][3] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                              {255, 255, 255}, {0, 0, 0},   {0, 0, 255}};
    std::vector<u8> samples;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Integer division picks the block: x = 17, y = 9 gives 1 * 3 + 2 = 5, the blue block
            // at the bottom right. Blocks line up with JPEG's own 8 x 8 grid, so no colour bleeds
            // into its neighbour.
            const u8* c = colours[(y / 8) * 3 + x / 8];
            samples.insert(samples.end(), c, c + 3);
        }
    }
    const std::vector<u8> file = MakeJpeg({24, 16, 3, false}, samples);
    const std::string path = ScratchPath("blocks.jpg");
    WriteBytes(path, file);
    KeepSeed("jpeg", "blocks.jpg", file);

    u32* pixels = nullptr;
    u16 width = 0, height = 0;
    ASSERT_TRUE(JpegLoad(path.c_str(), &pixels, &width, &height));
    ASSERT_EQ(width, 24);
    ASSERT_EQ(height, 16);
    // The same six colours as above, now as packed words with red in the low byte, which is why
    // the first entry is 0x0000FF.
    const u32 expected[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0xFF0000};
    for (int block = 0; block < 6; ++block) {
        // Samples a pixel inside each block, away from its edges. Block 5 gives x = 20, y = 12, so
        // index 12 * 24 + 20 = 308.
        const int x = (block % 3) * 8 + 4, y = (block / 3) * 8 + 4;
        EXPECT_EQ(pixels[y * 24 + x], expected[block]) << "block " << block;
    }
    delete[] pixels;
}

TEST(JpegLoad, ReadsFromAStreamInMemory) {
    std::vector<u8> file = FlatJpeg({}, {255, 0, 0});
    std::FILE* stream = fmemopen(file.data(), file.size(), "rb");
    ASSERT_NE(stream, nullptr);
    u32* pixels = nullptr;
    u16 width = 0, height = 0;
    EXPECT_TRUE(JpegLoadFile(stream, &pixels, &width, &height));
    // The stream still belongs to the caller after JpegLoadFile, whether it succeeded or not, so
    // the test closes it here.
    std::fclose(stream);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0x000000FFu);
    delete[] pixels;
}

struct BadCase {
    const char* name;
    std::vector<u8> file;
};

// Each entry is meant to be refused for a reason of its own, from no bytes at all to a well-formed
// file of an unsupported kind.
std::vector<BadCase> BadCases() {
    const std::vector<u8> good = FlatJpeg({16, 16, 3, false}, {10, 200, 30});
    const std::vector<u8> progressive = FlatJpeg({16, 16, 3, true}, {10, 200, 30});
    const std::string text = "this is not a picture";
    std::vector<u8> garbageAfterStart = {0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A};
    // The two WithSize entries change only the frame header, so the refusal has to come from the
    // claimed dimensions. The CMYK file is valid JPEG but has four components. The last entry adds
    // kJpegMaxScans copies to the scans already present, so its total exceeds that limit however
    // many scans the encoder wrote.
    return {
        {"empty", {}},
        {"text", std::vector<u8>(text.begin(), text.end())},
        {"start_marker_only", {0xFF, 0xD8}},
        {"garbage_after_start", garbageAfterStart},
        {"header_cut_short", std::vector<u8>(good.begin(), good.begin() + 40)},
        {"zero_width", WithSize(good, 0, 16)},
        {"too_large", WithSize(good, 8192, 8192)},
        {"cmyk", FlatJpeg({8, 8, 4, false}, {0, 255, 255, 0})},
        {"endless_scans", WithRepeatedLastScan(progressive, kJpegMaxScans)},
    };
}

class JpegBadFileTest : public testing::TestWithParam<BadCase> {};

TEST_P(JpegBadFileTest, ReturnsFalseAndLeavesThePixelsAlone) {
    const BadCase& c = GetParam();
    const std::string path = ScratchPath(std::string("bad_") + c.name + ".jpg");
    WriteBytes(path, c.file);
    KeepSeed("jpeg", std::string("bad_") + c.name + ".jpg", c.file);
    // The pointer starts at a local variable rather than null, so a loader that cleared it on
    // failure would be caught as well as one that stored a new array.
    u32 sentinel = 0;
    u32* pixels = &sentinel;
    u16 width = 0, height = 0;
    // libjpeg's standard error handler prints to standard error, so both streams are captured to
    // prove that a refused file produces no output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(JpegLoad(path.c_str(), &pixels, &width, &height));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(pixels, &sentinel);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegBadFileTest, testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegLoad, MissingFileReturnsFalse) {
    u32 sentinel = 0;
    u32* pixels = &sentinel;
    u16 width = 0, height = 0;
    EXPECT_FALSE(JpegLoad(ScratchPath("no_such.jpg").c_str(), &pixels, &width, &height));
    EXPECT_EQ(pixels, &sentinel);
}

// Width and height are filled in even when the load fails, so a caller can report them. The file
// carries data for 8 x 8 pixels only, so 4097 x 4096 can come from nowhere but the frame header.
TEST(JpegLoad, TooLargeReportsTheSizeItRefused) {
    const std::string path = ScratchPath("huge.jpg");
    WriteBytes(path, WithSize(FlatJpeg({}, {1, 2, 3}), 4097, 4096));
    u32* pixels = nullptr;
    u16 width = 0, height = 0;
    EXPECT_FALSE(JpegLoad(path.c_str(), &pixels, &width, &height));
    EXPECT_EQ(width, 4097);
    EXPECT_EQ(height, 4096);
    EXPECT_EQ(pixels, nullptr);
}

// A picture the decoder would have to make up in part is a failed load: files cut
// anywhere after the headers, and scans with damaged data, which libjpeg reports
// only as warnings and would otherwise finish with grey or smeared blocks.
std::vector<u8> VariedJpeg(bool progressive) {
    std::vector<u8> samples;
    for (int i = 0; i < 64 * 64; ++i) {
        // Both values wrap at 256: i = 37 gives red 259 - 256 = 3 and green 37. The constant
        // change keeps the blocks from being flat, which gives the scan enough data to cut at
        // several places.
        samples.insert(samples.end(), {static_cast<u8>(i * 7), static_cast<u8>(i), 0});
    }
    return MakeJpeg({64, 64, 3, progressive}, samples);
}

std::vector<u8> Cut(const std::vector<u8>& bytes, std::size_t length) {
    return std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(length));
}

// Takes its bytes by value, so the good file stays intact for the other cases. The byte that was
// at position at ends up just after the inserted ones.
std::vector<u8> Inserted(std::vector<u8> bytes, std::size_t at, const std::vector<u8>& more) {
    bytes.insert(bytes.begin() + static_cast<long>(at), more.begin(), more.end());
    return bytes;
}

std::vector<BadCase> DamagedCases() {
    const std::vector<u8> good = VariedJpeg(false);
    const std::vector<JpegSegment> segments = JpegSegments(good);
    // The baseline encoder writes all three components in one scan, so the last segment is the
    // whole picture.
    const JpegSegment scan = segments.back();
    // The scan's entropy-coded data starts after its header's length field.
    const std::size_t data = scan.begin + 2 + (good[scan.begin + 2] << 8 | good[scan.begin + 3]);
    // Counts compressed bytes only. A three-component scan header has length 12, so data lies 14
    // bytes after scan.begin, and the fractions of span below land in picture data rather than in
    // the header.
    const std::size_t span = scan.end - data;

    const std::vector<u8> progressive = VariedJpeg(true);
    std::vector<JpegSegment> scans;
    for (const JpegSegment& s : JpegSegments(progressive)) {
        if (s.marker == 0xDA) {
            scans.push_back(s);
        }
    }
    std::vector<u8> badCodes = good;
    // Overwrites 16 bytes in place, which decode to eight 0xFF bytes or 64 one bits, longer than
    // the 16-bit maximum of a Huffman code. The zero after each 0xFF keeps it from being read as a
    // marker.
    for (std::size_t i = data + span / 2; i < data + span / 2 + 16; i += 2) {
        badCodes[i] = 0xFF; // stuffed 0xFF bytes: ones that no Huffman table ends on
        badCodes[i + 1] = 0x00;
    }
    // Some entries hold plenty of usable data and must fail all the same. With end_marker_missing
    // the scan is complete, the cut between progressive scans leaves a coarse version of the whole
    // picture, and the bytes before the scan marker could simply be skipped.
    return {
        {"cut_at_scan_start", Cut(good, data)},
        {"cut_a_quarter_into_the_scan", Cut(good, data + span / 4)},
        {"cut_inside_the_scan", Cut(good, data + span / 2)},
        {"cut_near_the_scan_end", Cut(good, scan.end - 1)},
        {"end_marker_missing", Cut(good, scan.end)},
        {"progressive_cut_between_scans", Cut(progressive, scans[scans.size() / 2].begin)},
        {"progressive_cut_inside_the_last_scan",
         Cut(progressive, (scans.back().begin + scans.back().end) / 2)},
        {"marker_inside_the_scan", Inserted(good, data + span / 2, {0xFF, 0xD9})},
        {"bytes_before_the_scan_marker", Inserted(good, scan.begin, {0x12, 0x34, 0x56})},
        {"bad_huffman_codes", badCodes},
    };
}

INSTANTIATE_TEST_SUITE_P(Damaged, JpegBadFileTest, testing::ValuesIn(DamagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Repeats the damage check through the stream entry point, where no path is involved: half a file
// must fail and leave the sentinel in place.
TEST(JpegLoad, DamagedStreamFailsAsItsFileDoes) {
    std::vector<u8> file = VariedJpeg(false);
    file.resize(file.size() / 2);
    std::FILE* stream = fmemopen(file.data(), file.size(), "rb");
    ASSERT_NE(stream, nullptr);
    u32 sentinel = 0;
    u32* pixels = &sentinel;
    u16 width = 0, height = 0;
    EXPECT_FALSE(JpegLoadFile(stream, &pixels, &width, &height));
    std::fclose(stream);
    EXPECT_EQ(pixels, &sentinel);
}

TEST(JpegPicture, LoadFillsTheRecordFromItsOwnFile) {
    const std::string blue = ScratchPath("picture_blue.jpg");
    const std::string red = ScratchPath("picture_red.jpg");
    WriteBytes(blue, FlatJpeg({16, 8, 3, false}, {0, 0, 255}));
    WriteBytes(red, FlatJpeg({8, 8, 3, false}, {255, 0, 0}));

    JpegPicture picture(blue);
    ASSERT_TRUE(picture.Load());
    EXPECT_EQ(picture.width, 16);
    EXPECT_EQ(picture.height, 8);
    EXPECT_EQ(picture.pixels[0], 0x00FF0000u);

    picture.fileName = red; // a second load replaces the picture (the leak checker watches)
    ASSERT_TRUE(picture.Load());
    EXPECT_EQ(picture.width, 8);
    EXPECT_EQ(picture.pixels[0], 0x000000FFu);

    picture.fileName = ScratchPath("no_such_picture.jpg");
    // A failed load must keep the previous picture, so the old pointer and width are expected to
    // survive the missing file.
    u32* before = picture.pixels;
    EXPECT_FALSE(picture.Load());
    EXPECT_EQ(picture.pixels, before);
    EXPECT_EQ(picture.width, 8);
}

} // namespace
