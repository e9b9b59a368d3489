// vantor image on small files: what a script reads from it. The dump's messages
// come from the engine's reader on standard output itself, so the dump is run as
// the program; convert runs in the test process.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image/JpegFixtures.h"
#include "image/Tga.h"
#include "image/TgaFixtures.h"
#include "support/Vantor.h"

namespace {

// An uncompressed 2 x 2 file of 24 bits. TGA stores blue, green, red, and descriptor 0 puts the
// bottom row first, so the bytes are blue and green below, then red and white above.
const std::vector<u8> kBottomUp =
    MakeTga(2, 2, 2, 24, 0x00, "", {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});

struct DumpCase {
    // Becomes part of both the scratch file's name and the test's name, so it must be unique and
    // made of letters, digits and underscores.
    const char* name;
    std::vector<u8> file;
    int status;
    std::string out; // the whole standard output
};

class ImageDumpTest : public testing::TestWithParam<DumpCase> {};

TEST_P(ImageDumpTest, PrintsMessagesThenOneLineOfJson) {
    const DumpCase& c = GetParam();
    const std::string path = ScratchPath(std::string("dump_") + c.name + ".tga");
    WriteBytes(path, c.file);
    const VantorRun run = RunVantorProgram({"image", "dump", path});
    EXPECT_EQ(run.exit, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
}

// The two good files show both row orders and the packing: bytes 10 20 30 40 are blue, green, red,
// alpha and come out as 40302010. Descriptor 0x28 prints as 40, its 0x20 bit meaning top row
// first. The refused files still give one line of JSON with the header's fields, but with ok
// false, no pixels and exit code 1, after the reader's message.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageDumpTest,
    testing::Values(
        DumpCase{"bottom_up", kBottomUp, 0,
                 R"({"ok":true,"width":2,"height":2,"bitsPerPixel":24,"imageType":2,)"
                 R"("descriptor":0,"idLength":0,)"
                 R"("pixels":["00FF0000","00FFFFFF","000000FF","0000FF00"]})"
                 "\n"},
        DumpCase{"top_down_32_with_id",
                 MakeTga(2, 2, 1, 32, 0x28, "abc", {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}), 0,
                 R"({"ok":true,"width":2,"height":1,"bitsPerPixel":32,"imageType":2,)"
                 R"("descriptor":40,"idLength":3,"pixels":["40302010","04030201"]})"
                 "\n"},
        DumpCase{"run_length", MakeTga(10, 2, 2, 24, 0x00, "", {0x83, 1, 2, 3}), 1,
                 "No se soporta otro tipo que no sea TRUE COLOR descomprimido\n"
                 R"({"ok":false,"width":2,"height":2,"bitsPerPixel":24,"imageType":10,)"
                 R"("descriptor":0,"idLength":0,"pixels":[]})"
                 "\n"},
        DumpCase{"bpp_16", MakeTga(2, 1, 1, 16, 0x00, "", {0, 0}), 1,
                 "No se soporta los TGAs de 16 bpp (S\xC3\xB3lo 32 y 24 descomprimido)\n"
                 R"({"ok":false,"width":1,"height":1,"bitsPerPixel":16,"imageType":2,)"
                 R"("descriptor":0,"idLength":0,"pixels":[]})"
                 "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no header read, the fields stay zero, yet the line of JSON is still printed for a script to
// parse.
TEST(ImageDump, MissingFile) {
    const std::string path = ScratchPath("dump_missing.tga");
    const VantorRun run = RunVantorProgram({"image", "dump", path});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "TGA: No se ha podido abrir " + path +
                           "\n"
                           R"({"ok":false,"width":0,"height":0,"bitsPerPixel":0,"imageType":0,)"
                           R"("descriptor":0,"idLength":0,"pixels":[]})"
                           "\n");
}

// Exit code 2 marks a wrong command line, against 1 for a file that could not be handled. Standard
// output must stay empty, so that a script reading it does not take the usage text for data.
TEST(ImageCommand, WrongArgumentsAreAUsageErrorOnStandardError) {
    const std::vector<std::vector<std::string>> cases = {
        {"image"},
        {"image", "dump"},
        {"image", "dump", "a", "b"},
        {"image", "convert", "a"},
        {"image", "frobnicate", "x"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const VantorRun run = RunVantor(arguments);
        const std::string line = testing::PrintToString(arguments);
        EXPECT_EQ(run.exit, 2) << line;
        EXPECT_EQ(run.out, "") << line;
        EXPECT_NE(run.err.find("usage: vantor image"), std::string::npos) << line << "\n"
                                                                          << run.err;
    }
    // No in.tga is written here: the complaint about out.bmp shows that the output's ending is
    // judged before the input is read.
    const VantorRun format = RunVantor({"image", "convert", "in.tga", "out.bmp"});
    EXPECT_EQ(format.exit, 2);
    EXPECT_EQ(format.err, "vantor: image convert: out.bmp: write .png or .tga\n");
    const VantorRun help = RunVantor({"image", "--help"});
    EXPECT_EQ(help.exit, 0);
    // rfind from position 0 matches only at the start, so this asks that the help begins with the
    // usage line.
    EXPECT_EQ(help.out.rfind("usage: vantor image dump FILE.tga\n", 0), 0u) << help.out;
}

// Reads a PNG back as 0x00RRGGBB words, top row first.
std::vector<u32> ReadPng(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<u32> words;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        // An unreadable file gives an empty vector and leaves width and height as the caller set
        // them.
        return words;
    }
    // Set between the two read calls, this makes libpng convert whatever the file holds to three
    // bytes per pixel, which the loop below relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<u8> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, top row first.
    png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr);
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    // Three bytes make one word with a zero top byte: 12 bytes of a 2 x 2 picture give 4 words,
    // comparable with those of a 24-bit TGA.
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        words.push_back(u32{bytes[i]} << 16 | u32{bytes[i + 1]} << 8 | bytes[i + 2]);
    }
    return words;
}

// The pixel words as TgaLoad leaves them, or an empty vector when it fails. They are copied out
// before TgaFree, which runs on both paths.
std::vector<u32> LoadTgaStore(const std::string& path) {
    TgaImage img;
    TgaInit(&img);
    std::vector<u32> store;
    if (TgaLoad(path.c_str(), &img)) {
        store.assign(img.image.pixels, img.image.pixels + img.image.width * img.image.height);
    }
    TgaFree(&img);
    return store;
}

// What kBottomUp looks like from the top row down: red, white, then blue, green. These are the
// same words as in the bottom_up dump.
const std::vector<u32> kPicture = {0x00FF0000, 0x00FFFFFF, 0x000000FF, 0x0000FF00};

TEST(ImageConvert, TgaToPngKeepsTheLook) {
    const std::string in = ScratchPath("convert_in.tga");
    const std::string out = ScratchPath("convert_out.png");
    WriteBytes(in, kBottomUp);
    ASSERT_EQ(RunVantor({"image", "convert", in, out}).exit, 0);
    int width = 0, height = 0;
    EXPECT_EQ(ReadPng(out, &width, &height), kPicture);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

// The output's ending is in capitals, so this also covers matching it without regard to case.
TEST(ImageConvert, TgaToTgaComesOutTopDownWithTheSameStore) {
    const std::string in = ScratchPath("convert_tga_in.tga");
    const std::string out = ScratchPath("convert_tga_out.TGA");
    WriteBytes(in, kBottomUp);
    ASSERT_EQ(RunVantor({"image", "convert", in, out}).exit, 0);
    // Byte 17 of a TGA header is the descriptor; 0x20 says top row first, where the input had 0.
    // The rows change places in the file while the loaded picture stays the same.
    EXPECT_EQ(ReadBytes(out)[17], 0x20);
    EXPECT_EQ(LoadTgaStore(out), kPicture);
}

TEST(ImageConvert, JpegToTgaAndPngSwapsIntoTheTgaPacking) {
    // Red, green, blue, white 8 x 8 blocks left to right.
    const u8 colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // One row runs through the four colours, eight samples each: x = 9 falls in block 1, green.
    // The areas line up with JPEG's own 8 x 8 blocks, so each block is flat.
    std::vector<u8> samples;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            samples.insert(samples.end(), colours[x / 8], colours[x / 8] + 3);
        }
    }
    const std::string in = ScratchPath("convert_in.jpg");
    WriteBytes(in, MakeJpeg({32, 8, 3, false}, samples));
    const std::string tga = ScratchPath("convert_jpeg_out.tga");
    const std::string png = ScratchPath("convert_jpeg_out.png");
    ASSERT_EQ(RunVantor({"image", "convert", in, tga}).exit, 0);
    ASSERT_EQ(RunVantor({"image", "convert", in, png}).exit, 0);

    const std::vector<u32> store = LoadTgaStore(tga);
    int width = 0, height = 0;
    const std::vector<u32> fromPng = ReadPng(png, &width, &height);
    // The sizes are asserted first because the loop below indexes up to 4 * 32 + 3 * 8 + 4 = 156.
    ASSERT_EQ(store.size(), 32u * 8u);
    ASSERT_EQ(fromPng.size(), 32u * 8u);
    const u32 expected[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    for (int block = 0; block < 4; ++block) {
        // Looks at row 4, column 4 of each block, away from its edges: block 2 is index 148, at x
        // = 20. Red and blue are the telling ones, as swapped channels would turn 0x00FF0000 into
        // 0x000000FF; green and white look the same either way.
        EXPECT_EQ(store[4 * 32 + block * 8 + 4], expected[block]) << block;
        EXPECT_EQ(fromPng[4 * 32 + block * 8 + 4], expected[block]) << block;
    }
}

TEST(ImageConvert, UnreadableInputFailsWithoutWriting) {
    const std::string in = ScratchPath("convert_bad.tga");
    const std::string out = ScratchPath("convert_bad_out.png");
    // A picture left by an earlier run would otherwise fail the last check.
    std::remove(out.c_str());
    // Type 10 is run-length coded, which the TGA reader refuses, as the run_length dump shows.
    WriteBytes(in, MakeTga(10, 1, 1, 24, 0, "", {0, 0, 0, 0}));
    // A start of image, then a frame header whose length of 2 covers just the length field itself,
    // so the picture's size is absent.
    const std::vector<u8> corruptJpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 2};
    WriteBytes(ScratchPath("convert_bad.jpg"), corruptJpeg);
    // An unsupported file, an absent one and a corrupt one, each with its own message; a missing
    // file is told apart from one that cannot be read.
    const struct {
        std::string in;
        std::string says;
    } cases[] = {
        {in, "cannot read " + in + " as TGA"},
        {ScratchPath("absent.jpg"),
         "cannot open " + ScratchPath("absent.jpg") + ", which does not exist"},
        {ScratchPath("convert_bad.jpg"),
         "cannot read " + ScratchPath("convert_bad.jpg") + " as JPEG"},
    };
    for (const auto& c : cases) {
        const VantorRun run = RunVantor({"image", "convert", c.in, out});
        EXPECT_EQ(run.exit, 1) << c.in;
        EXPECT_EQ(run.err, "vantor: image convert: " + c.says + "\n");
    }
    // The cases share one output path, so a single check at the end covers them together.
    EXPECT_TRUE(ReadBytes(out).empty());
}

} // namespace
