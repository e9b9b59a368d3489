/*
 * Exercises the TGA code in both directions: files built byte by byte are loaded and their pixel
 * words compared, and records are saved and the written bytes compared in full. Loaded pixels are
 * kept top row first whatever order the file used, and saving writes that order back. Each record
 * passes through TgaInit before anything else, and those given memory end with TgaFree, even after
 * a failed load. Refusals are checked by their exact printed text, so changing a message means
 * changing its case here.
 */
#include "image/Tga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TgaFixtures.h"

namespace {

// File bytes of one pixel each, in the file's blue, green, red order.
const std::vector<u8> kBlue = {0xFF, 0x00, 0x00};
const std::vector<u8> kGreen = {0x00, 0xFF, 0x00};
const std::vector<u8> kRed = {0x00, 0x00, 0xFF};
const std::vector<u8> kWhite = {0xFF, 0xFF, 0xFF};

// Store words are the file's bytes read low byte first: FF 00 00 in the file is blue and becomes
// 0x000000FF. Red is therefore in bits 16-23, the reverse of what the JPEG loader returns. A
// 24-bit pixel leaves the top byte at 0.
constexpr u32 kStoreRed = 0x00FF0000;
constexpr u32 kStoreGreen = 0x0000FF00;
constexpr u32 kStoreBlue = 0x000000FF;
constexpr u32 kStoreWhite = 0x00FFFFFF;

// Joins single-pixel byte strings in file order, so a case reads as a list of colours.
std::vector<u8> Cat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The red/white over blue/green picture in every row and column order a file can use.
const std::vector<u32> kPicture = {kStoreRed, kStoreWhite, kStoreBlue, kStoreGreen};

struct LoadCase {
    const char* name;
    std::vector<u8> file;
    bool ok;
    // Compared for refused files too, since the header is read before the picture is rejected.
    u16 width, height;
    std::vector<u32> pixels; // checked when ok
    std::string output;      // everything the load prints
};

// Descriptor bit 5 (0x20) means top row first and bit 4 (0x10) means right to left. The first four
// cases store the same picture in the four combinations. With 0x00 the file begins with the bottom
// row, blue and green, yet the store must begin with red and white. The 3 x 1 and 1 x 3 cases
// separate row order from column order: only the tall one comes out reversed.
std::vector<LoadCase> LoadCases() {
    // Bytes past the end of the file count as 255, so five bytes of 32-bit data give 0x04030201
    // and then 0xFFFFFF05. The size limit concerns the store, at four bytes a pixel even for
    // 24-bit files: 4096 x 4097 needs 67125248 bytes and is refused, although its file data would
    // fit. The empty file would also claim 65535 x 65535, but the expected message shows that the
    // type is checked before the size.
    return {
        {"bottom_up", MakeTga(2, 2, 2, 24, 0x00, "", Cat({kBlue, kGreen, kRed, kWhite})), true, 2,
         2, kPicture, ""},
        {"top_down", MakeTga(2, 2, 2, 24, 0x20, "", Cat({kRed, kWhite, kBlue, kGreen})), true, 2, 2,
         kPicture, ""},
        {"right_to_left_top_down",
         MakeTga(2, 2, 2, 24, 0x30, "", Cat({kWhite, kRed, kGreen, kBlue})), true, 2, 2, kPicture,
         ""},
        {"right_to_left_bottom_up",
         MakeTga(2, 2, 2, 24, 0x10, "", Cat({kGreen, kBlue, kWhite, kRed})), true, 2, 2, kPicture,
         ""},
        {"wide_bottom_up",
         MakeTga(2, 3, 1, 24, 0x00, "", Cat({kRed, kGreen, kBlue})),
         true,
         3,
         1,
         {kStoreRed, kStoreGreen, kStoreBlue},
         ""},
        {"tall_bottom_up",
         MakeTga(2, 1, 3, 24, 0x00, "", Cat({kRed, kGreen, kBlue})),
         true,
         1,
         3,
         {kStoreBlue, kStoreGreen, kStoreRed},
         ""},
        {"pixel_32",
         MakeTga(2, 1, 1, 32, 0x28, "", {0x10, 0x20, 0x30, 0x40}),
         true,
         1,
         1,
         {0x40302010},
         ""},
        {"id_field", MakeTga(2, 1, 1, 24, 0x00, "Brevanti", kRed), true, 1, 1, {kStoreRed}, ""},
        {"truncated_24",
         MakeTga(2, 2, 1, 24, 0x20, "", kRed),
         true,
         2,
         1,
         {kStoreRed, 0x00FFFFFF},
         ""},
        {"truncated_32",
         MakeTga(2, 2, 1, 32, 0x20, "", {1, 2, 3, 4, 5}),
         true,
         2,
         1,
         {0x04030201, 0xFFFFFF05},
         ""},
        {"empty_picture", MakeTga(2, 0, 5, 24, 0x00, "", {}), true, 0, 5, {}, ""},
        {"run_length",
         MakeTga(10, 2, 2, 24, 0x00, "", {0x81, 0, 0, 0xFF}),
         false,
         2,
         2,
         {},
         "No se soporta otro tipo que no sea TRUE COLOR descomprimido\n"},
        {"colour_mapped",
         MakeTga(1, 1, 1, 8, 0x00, "", {0}),
         false,
         1,
         1,
         {},
         "No se soporta otro tipo que no sea TRUE COLOR descomprimido\n"},
        {"bpp_16",
         MakeTga(2, 1, 1, 16, 0x00, "", {0, 0}),
         false,
         1,
         1,
         {},
         "No se soporta los TGAs de 16 bpp (S\xC3\xB3lo 32 y 24 descomprimido)\n"},
        // A file with no header at all reads as bytes of 255: type 255 is refused.
        {"empty_file",
         {},
         false,
         0xFFFF,
         0xFFFF,
         {},
         "No se soporta otro tipo que no sea TRUE COLOR descomprimido\n"},
        {"too_large",
         MakeTga(2, 65535, 65535, 32, 0x00, "", {}),
         false,
         65535,
         65535,
         {},
         "TGA: La imagen de 65535x65535 es demasiado grande (m\xC3\xA1ximo 67108864 bytes)\n"},
        {"just_too_large",
         MakeTga(2, 4096, 4097, 24, 0x00, "", {}),
         false,
         4096,
         4097,
         {},
         "TGA: La imagen de 4096x4097 es demasiado grande (m\xC3\xA1ximo 67108864 bytes)\n"},
    };
}

class TgaLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(TgaLoadTest, DecodesIntoTopDownStore) {
    const LoadCase& c = GetParam();
    const std::string path = ScratchPath(std::string("load_") + c.name + ".tga");
    WriteBytes(path, c.file);
    KeepSeed("tga", std::string(c.name) + ".tga", c.file);

    TgaImage img;
    TgaInit(&img);
    // Capture surrounds the load alone, so the text compared below is exactly what TgaLoad
    // printed. Successful loads are expected to print nothing.
    testing::internal::CaptureStdout();
    const bool ok = TgaLoad(path.c_str(), &img);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.height, c.height);
    if (c.ok) {
        // A null store would make the reads below crash, so this check ends the test. It also
        // covers the picture of width 0, which still has to get a non-null store.
        ASSERT_NE(img.image.pixels, nullptr);
        EXPECT_EQ(img.image.width, c.width);
        EXPECT_EQ(img.image.height, c.height);
        // Copies as many words as the case lists, which is none for the empty picture.
        std::vector<u32> store(img.image.pixels, img.image.pixels + c.pixels.size());
        EXPECT_EQ(store, c.pixels);
    }
    TgaFree(&img);
}

INSTANTIATE_TEST_SUITE_P(Files, TgaLoadTest, testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TgaLoad, KeepsTheIdFieldBytes) {
    const std::string path = ScratchPath("id.tga");
    WriteBytes(path, MakeTga(2, 1, 1, 24, 0, "ID\x01", kBlue));
    TgaImage img;
    TgaInit(&img);
    ASSERT_TRUE(TgaLoad(path.c_str(), &img));
    ASSERT_EQ(img.idLength, 3);
    ASSERT_NE(img.idField, nullptr);
    // The length is given explicitly because the ID is raw bytes: nothing here relies on a
    // terminating zero, and 0x01 has to survive like any other byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(img.idField), 3), "ID\x01");
    EXPECT_EQ(img.image.pixels[0], kStoreBlue);
    TgaFree(&img);
}

// With an ID length of 0 the pointer stays null, so a null check tells whether there is an ID.
TEST(TgaLoad, FileWithoutIdHasNoIdField) {
    const std::string path = ScratchPath("no_id.tga");
    WriteBytes(path, MakeTga(2, 1, 1, 24, 0, "", kBlue));
    TgaImage img;
    TgaInit(&img);
    ASSERT_TRUE(TgaLoad(path.c_str(), &img));
    EXPECT_EQ(img.idField, nullptr);
    TgaFree(&img);
}

TEST(TgaLoad, ReadsTheWholeHeader) {
    // A width of 0x0102 needs both of its bytes, so a reader that dropped or swapped one would be
    // noticed. The pixel data is complete at 258 * 3 bytes.
    std::vector<u8> file = MakeTga(2, 0x0102, 1, 24, 0x20, "", std::vector<u8>(0x0102 * 3, 0));
    file[1] = 7;
    const u8 colourMapAndOrigin[] = {0x34, 0x12, 0x78, 0x56, 16, 0xBC, 0x9A, 0xF0, 0xDE};
    // Fills bytes 3 to 11, the fields MakeTga leaves at zero. Every byte differs, so a shifted or
    // swapped field cannot match by chance: 34 12 has to read as 0x1234. The load still succeeds
    // with these colour map values, though no map follows the header.
    std::copy(std::begin(colourMapAndOrigin), std::end(colourMapAndOrigin), file.begin() + 3);
    const std::string path = ScratchPath("header.tga");
    WriteBytes(path, file);
    TgaImage img;
    TgaInit(&img);
    ASSERT_TRUE(TgaLoad(path.c_str(), &img));
    EXPECT_EQ(img.colorMapType, 7);
    EXPECT_EQ(img.colorMapStart, 0x1234);
    EXPECT_EQ(img.colorMapLength, 0x5678);
    EXPECT_EQ(img.colorMapDepth, 16);
    EXPECT_EQ(img.xOrigin, 0x9ABC);
    EXPECT_EQ(img.yOrigin, 0xDEF0);
    EXPECT_EQ(img.width, 0x0102);
    EXPECT_EQ(img.descriptor, 0x20);
    TgaFree(&img);
}

// 4096 * 4096 * 4 is 67108864, exactly the limit, so the comparison in the loader has to let
// equality through. The file supplies one pixel and the last one is expected to be all 255, which
// shows that the fill reaches the end of the store.
TEST(TgaLoad, LargestAllowedPictureLoadsFromAShortFile) {
    const std::string path = ScratchPath("largest.tga");
    WriteBytes(path, MakeTga(2, 4096, 4096, 32, 0x20, "", {1, 2, 3, 4}));
    TgaImage img;
    TgaInit(&img);
    ASSERT_TRUE(TgaLoad(path.c_str(), &img));
    EXPECT_EQ(img.image.pixels[0], 0x04030201u);
    EXPECT_EQ(img.image.pixels[4096u * 4096u - 1], 0xFFFFFFFFu);
    TgaFree(&img);
}

TEST(TgaLoad, MissingFileSaysSoAndAllocatesNothing) {
    const std::string path = ScratchPath("does_not_exist.tga");
    TgaImage img;
    TgaInit(&img);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TgaLoad(path.c_str(), &img));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TGA: No se ha podido abrir " + path + "\n");
    EXPECT_EQ(img.idField, nullptr);
    EXPECT_EQ(img.image.pixels, nullptr);
    TgaFree(&img); // must release nothing and not fail
}

TEST(TgaLoad, FailedLoadLeavesWhatItAllocatedForTgaFree) {
    // 16 bpp with an ID field: both stores are made before the depth is refused.
    const std::string path = ScratchPath("bpp16_id.tga");
    // The 18 zero bytes are a full 3 x 3 picture at two bytes a pixel, so the depth is the only
    // reason for refusal.
    WriteBytes(path, MakeTga(2, 3, 3, 16, 0, "xy", std::vector<u8>(18, 0)));
    TgaImage img;
    TgaInit(&img);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TgaLoad(path.c_str(), &img));
    // Takes the expected refusal message out of the test log; its text is checked by the bpp_16
    // case.
    testing::internal::GetCapturedStdout();
    EXPECT_NE(img.idField, nullptr);
    EXPECT_NE(img.image.pixels, nullptr);
    TgaFree(&img); // the leak checker sees anything left behind
}

TEST(TgaSave, BottomUpFileComesBackTopDownWithTheSameStore) {
    const std::vector<u8> input =
        MakeTga(2, 2, 2, 24, 0x00, "", Cat({kBlue, kGreen, kRed, kWhite}));
    const std::string in = ScratchPath("save_in.tga");
    const std::string out = ScratchPath("save_out.tga");
    WriteBytes(in, input);
    TgaImage img;
    TgaInit(&img);
    ASSERT_TRUE(TgaLoad(in.c_str(), &img));
    ASSERT_TRUE(TgaSave(out.c_str(), &img));
    TgaFree(&img);

    // Same header but bit 5, and the file rows in the opposite order.
    EXPECT_EQ(ReadBytes(out), MakeTga(2, 2, 2, 24, 0x20, "", Cat({kRed, kWhite, kBlue, kGreen})));

    // Loading the saved file again proves that the descriptor bit and the row order changed
    // together. If only one of them had, the picture would come back upside down.
    TgaImage again;
    TgaInit(&again);
    ASSERT_TRUE(TgaLoad(out.c_str(), &again));
    EXPECT_EQ(std::vector<u32>(again.image.pixels, again.image.pixels + 4), kPicture);
    TgaFree(&again);
}

TEST(TgaSave, KeepsAlphaTheIdFieldAndClearsRightToLeft) {
    // The descriptor 0x38 is top-down, right to left, with 8 alpha bits. The pixel 5 6 7 8 comes
    // second in the file but belongs on the left, so the saved file has it first and the
    // descriptor drops to 0x28. The fourth byte of each pixel is alpha and must come through
    // unchanged.
    const std::vector<u8> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string in = ScratchPath("save32_in.tga");
    const std::string out = ScratchPath("save32_out.tga");
    WriteBytes(in, MakeTga(2, 2, 1, 32, 0x38, "id", pixels));
    TgaImage img;
    TgaInit(&img);
    ASSERT_TRUE(TgaLoad(in.c_str(), &img));
    ASSERT_TRUE(TgaSave(out.c_str(), &img));
    // Saving also updates the descriptor in the caller's record, not only in the file.
    EXPECT_EQ(img.descriptor, 0x28);
    TgaFree(&img);
    EXPECT_EQ(ReadBytes(out), MakeTga(2, 2, 1, 32, 0x28, "id", {5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST(TgaSave, WritesAPictureMadeInMemory) {
    // How the asset tools use it: a fresh record, a depth, a store, a size from the store.
    TgaImage img;
    TgaInit(&img);
    img.imageType = 2;
    TgaSetDepth24(&img);
    // Gives the store its size, and the saved header must say 2 x 1 although img.width and
    // img.height are never assigned here.
    u32* pixels = ImageAlloc(&img.image, 2, 1);
    pixels[0] = 0x00112233;
    // The 0xFF alpha is left out of a 24-bit file: this word is written as 66 55 44.
    pixels[1] = 0xFF445566;
    const std::string out = ScratchPath("made.tga");
    ASSERT_TRUE(TgaSave(out.c_str(), &img));
    TgaFree(&img);
    EXPECT_EQ(ReadBytes(out), MakeTga(2, 2, 1, 24, 0x20, "", {0x33, 0x22, 0x11, 0x66, 0x55, 0x44}));
}

TEST(TgaSave, HeaderFollowsTheStoreAndTheIdFieldItHolds) {
    // A record whose header fields disagree with what it holds still writes a file
    // that reads back as the store.
    TgaImage img;
    TgaInit(&img);
    img.imageType = 2;
    TgaSetDepth32(&img);
    // These fields promise 10000 pixels and a nine-byte ID, while the record holds two pixels and
    // no ID. Trusting them would make the saver read beyond the store and through a null ID
    // pointer.
    img.width = 100;
    img.height = 100;
    img.idLength = 9;
    ImageAlloc(&img.image, 1, 2);
    // Words are written low byte first, so 0x01020304 becomes 4 3 2 1 in the file.
    img.image.pixels[0] = 0x01020304;
    img.image.pixels[1] = 0x05060708;
    const std::string out = ScratchPath("header_follows.tga");
    ASSERT_TRUE(TgaSave(out.c_str(), &img));
    TgaFree(&img);
    EXPECT_EQ(ReadBytes(out), MakeTga(2, 1, 2, 32, 0x28, "", {4, 3, 2, 1, 8, 7, 6, 5}));
}

TEST(TgaFree, TwiceOrAfterAFailedLoadIsHarmless) {
    const std::string path = ScratchPath("free_twice.tga");
    WriteBytes(path, MakeTga(2, 2, 2, 32, 0, "id", std::vector<u8>(16, 7)));
    TgaImage img;
    TgaInit(&img);
    ASSERT_TRUE(TgaLoad(path.c_str(), &img));
    TgaFree(&img);
    // Works because the first call leaves both pointers null, as the checks below confirm.
    TgaFree(&img); // the sanitizers would see a second free
    EXPECT_EQ(img.image.pixels, nullptr);
    EXPECT_EQ(img.idField, nullptr);
}

struct SaveFailure {
    const char* name;
    u8 imageType;
    u8 bitsPerPixel;
    // When set, the target lies in a directory that nothing creates, so opening the file fails.
    bool unwritable;
    std::string output; // %s stands for the path
};

class TgaSaveFailureTest : public testing::TestWithParam<SaveFailure> {};

TEST_P(TgaSaveFailureTest, RefusesWithItsMessage) {
    const SaveFailure& c = GetParam();
    const std::string path = c.unwritable ? ScratchPath("no/such/dir/out.tga")
                                          : ScratchPath(std::string("fail_") + c.name + ".tga");
    TgaImage img;
    TgaInit(&img);
    img.imageType = c.imageType;
    // Set directly, since the depth setters offer only 24 and 32 and one case needs 8.
    img.bitsPerPixel = c.bitsPerPixel;
    // A real one-pixel store keeps the missing-picture refusal out of play, so the type, the depth
    // or the path decides.
    ImageAlloc(&img.image, 1, 1);
    img.image.pixels[0] = 0;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TgaSave(path.c_str(), &img));
    std::string expected = c.output;
    // Messages about type and depth contain no path, so they are compared as they stand.
    if (auto at = expected.find("%s"); at != std::string::npos) {
        expected.replace(at, 2, path);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    TgaFree(&img);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TgaSaveFailureTest,
    testing::Values(SaveFailure{"unwritable", 2, 24, true, "TGA: No se ha podido crear %s\n"},
                    SaveFailure{"run_length", 10, 24, false,
                                "No se soporta otro tipo que no sea TRUE COLOR descomprimido\n"},
                    SaveFailure{
                        "bpp_8", 2, 8, false,
                        "No se soporta los TGAs de 8 bpp (S\xC3\xB3lo 32 y 24 descomprimido)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TgaSave, RecordWithoutStoreIsRefused) {
    TgaImage img;
    TgaInit(&img);
    img.imageType = 2;
    img.bitsPerPixel = 24;
    // The size claims 16 pixels while the store pointer is still null, so the refusal has to
    // depend on the pointer. No memory was allocated, which is why the test ends without TgaFree.
    img.image.width = 4;
    img.image.height = 4;
    const std::string path = ScratchPath("no_store.tga");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TgaSave(path.c_str(), &img));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TGA: No hay imagen que guardar en " + path + "\n");
}

// On Linux /dev/full opens normally and then rejects writes for lack of space, which reaches the
// write error rather than the "crear" message. Buffered output may report this only when it is
// flushed, so the saver has to notice failure there too.
TEST(TgaSave, ReportsAFullDisk) {
    TgaImage img;
    TgaInit(&img);
    img.imageType = 2;
    TgaSetDepth32(&img);
    ImageAlloc(&img.image, 64, 64);
    // Gives all 4096 pixels a value before TgaSave reads them.
    std::fill(img.image.pixels, img.image.pixels + 64 * 64, 0u);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TgaSave("/dev/full", &img));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TGA: No se ha podido escribir /dev/full\n");
    TgaFree(&img);
}

TEST(TgaDepth, SettersSetBitsAndAlphaBitsOnly) {
    struct Case {
        bool (*set)(TgaImage*);
        u8 descriptorBefore, bitsPerPixel, descriptorAfter;
    };
    // The low four descriptor bits hold the alpha depth and are replaced whole, while the
    // orientation bits above them stay. With 0x1F, setting 24 bits clears the 15 and leaves 0x10;
    // with 0x3F, setting 32 bits keeps 0x30 and adds 8, giving 0x38.
    const Case cases[] = {
        {TgaSetDepth24, 0x28, 24, 0x20},
        {TgaSetDepth24, 0x1F, 24, 0x10},
        {TgaSetDepth32, 0x20, 32, 0x28},
        {TgaSetDepth32, 0x3F, 32, 0x38},
    };
    for (const Case& c : cases) {
        TgaImage img;
        TgaInit(&img);
        img.descriptor = c.descriptorBefore;
        EXPECT_TRUE(c.set(&img));
        EXPECT_EQ(img.bitsPerPixel, c.bitsPerPixel);
        // The cast prints the starting descriptor as a number; a u8 would be streamed as a
        // character.
        EXPECT_EQ(img.descriptor, c.descriptorAfter) << int(c.descriptorBefore);
    }
}

} // namespace
