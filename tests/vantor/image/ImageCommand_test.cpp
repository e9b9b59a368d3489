// vantor image on small files: what a script reads from it. The reader's own
// messages go to standard error, so standard output is the JSON alone.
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

// Runs image dump and image convert on small files and compares exit codes, both streams and the
// pixels that come out. The fixtures build TGA, JPEG and PNG bytes in memory, WriteBytes puts them
// in scratch files, and converted pictures are read back through libpng or the engine's TGA
// loader. Both give 0x00RRGGBB words with the top row first, so one expected picture serves
// several formats. This first fixture is stored the other way up: blue and green, the bottom row,
// come first, each pixel as blue, green, red.
const std::vector<u8> kBottomUp =
    MakeTga(2, 2, 2, 24, 0x00, "", {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});

// A PNG's signature and IHDR chunk alone, with the sides given.
std::vector<u8> RawPngHeader(u32 width, u32 height) {
    std::vector<u8> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (u32 side : {width, height}) {
        // PNG stores its numbers with the high byte first, so a side of 16777216 becomes 01 00 00
        // 00.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<u8>(side >> shift));
        }
    }
    // The first five bytes join the 8 of the two sides to make the 13 the length field promises;
    // the last four are the CRC's place, left at zero.
    bytes.insert(bytes.end(), {8, 0, 0, 0, 0, 0, 0, 0, 0}); // depth, kinds, a CRC
    return bytes;
}

// One run of image dump with everything it should leave behind. In err the word FILE stands for
// the path of the scratch file, which the test puts in before it compares.
struct DumpCase {
    const char* name;
    std::vector<u8> file;
    std::vector<std::string> options; // before the file
    int status;
    std::string out; // the whole standard output: the JSON alone
    std::string err; // the reader's messages, then the reason in English
};

// Has nothing of its own: it only ties the suite to its parameter type, so that each row of the
// table runs as a separate test.
class ImageDumpTest : public testing::TestWithParam<DumpCase> {};

// The show's reader says its own lines (in Spanish) as the show loads a file; the
// tool says once, in its own words, what it could not read.
TEST_P(ImageDumpTest, PrintsTheJsonAloneAndTheReasonOnceOnStandardError) {
    const DumpCase& c = GetParam();
    // The case's name is part of the path, so no two cases share a file.
    const std::string path = ScratchPath(std::string("dump_") + c.name);
    WriteBytes(path, c.file);
    std::vector<std::string> arguments = {"image", "dump"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(path);
    const VantorRun run = RunVantor(arguments);
    EXPECT_EQ(run.exit, c.status);
    // The output is compared whole, so a stray message in front of the JSON fails the case. A
    // pixel is printed as the word its bytes form with the lowest first: 10 20 30 40 in a 32-bit
    // file gives "40302010", alpha on top. Rows come out top first even when the file holds them
    // bottom first.
    EXPECT_EQ(run.out, c.out);
    std::string err = c.err;
    // Every search starts again from the front, so the loop ends only because the path put in does
    // not contain FILE itself.
    for (std::size_t at; (at = err.find("FILE")) != std::string::npos;) {
        err.replace(at, 4, path);
    }
    EXPECT_EQ(run.err, err);
}

// Red, green, blue, white 8 x 8 blocks left to right, and the words they decode to.
std::vector<u8> FourBlocks(int components) {
    // Each row is four wide so that up to 4 components can be copied from it; with 3 the trailing
    // 0 is left out.
    const u8 colours[4][4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
    std::vector<u8> samples;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            // x / 8 picks the colour: columns 0 to 7 are red, 8 to 15 green, and so on. A square
            // of 8 x 8 is the block JPEG transforms, and each square is one flat colour.
            samples.insert(samples.end(), colours[x / 8], colours[x / 8] + components);
        }
    }
    return MakeJpeg({32, 8, components, false}, samples);
}

// The pixel list the JSON should hold for FourBlocks, made by the same walk: 8 rows of 32 columns,
// 256 words. The quotes are part of each word, and a comma goes before every word except the
// first, when the list is still empty.
std::string FourBlocksPixels() {
    const char* words[4] = {"\"00FF0000\"", "\"0000FF00\"", "\"000000FF\"", "\"00FFFFFF\""};
    std::string list;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            list += (list.empty() ? "" : ",") + std::string(words[x / 8]);
        }
    }
    return "[" + list + "]";
}

// With --header the "pixels" key is left out, while a failed read without it gives an empty list.
// A refused file still shows the fields as the TGA reader saw them. For the PNG these are its own
// bytes: width is 'I' and 'H', 0x49 + 0x48 x 256 = 18505; the image type is 'N', 78; the id length
// is the first byte, 0x89 = 137. In the 3-byte file the id length 0 and type 2 are real, and the
// rest are 255s, two of which make 65535.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageDumpTest,
    testing::Values(
        DumpCase{"bottom_up.tga",
                 kBottomUp,
                 {},
                 0,
                 R"({"ok":true,"width":2,"height":2,"bitsPerPixel":24,"imageType":2,)"
                 R"("descriptor":0,"idLength":0,)"
                 R"("pixels":["00FF0000","00FFFFFF","000000FF","0000FF00"]})"
                 "\n",
                 ""},
        DumpCase{"top_down_32_with_id.tga",
                 MakeTga(2, 2, 1, 32, 0x28, "abc", {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}),
                 {},
                 0,
                 R"({"ok":true,"width":2,"height":1,"bitsPerPixel":32,"imageType":2,)"
                 R"("descriptor":40,"idLength":3,"pixels":["40302010","04030201"]})"
                 "\n",
                 ""},
        DumpCase{"header_only.tga",
                 kBottomUp,
                 {"--header"},
                 0,
                 R"({"ok":true,"width":2,"height":2,"bitsPerPixel":24,"imageType":2,)"
                 R"("descriptor":0,"idLength":0})"
                 "\n",
                 ""},
        DumpCase{"run_length.tga",
                 MakeTga(10, 2, 2, 24, 0x00, "", {0x83, 1, 2, 3}),
                 {},
                 1,
                 R"({"ok":false,"width":2,"height":2,"bitsPerPixel":24,"imageType":10,)"
                 R"("descriptor":0,"idLength":0,"pixels":[]})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': run-length encoded (RLE, image "
                 "type 10); the reader takes uncompressed true colour only\n"},
        DumpCase{"palette.tga",
                 MakeTga(1, 2, 1, 8, 0x00, "", {0, 0}),
                 {"--header"},
                 1,
                 R"({"ok":false,"width":2,"height":1,"bitsPerPixel":8,"imageType":1,)"
                 R"("descriptor":0,"idLength":0})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': a colour-mapped (palette) picture; "
                 "the reader takes uncompressed true colour only\n"},
        DumpCase{"greyscale.tga",
                 MakeTga(3, 2, 1, 8, 0x00, "", {0, 0}),
                 {"--header"},
                 1,
                 R"({"ok":false,"width":2,"height":1,"bitsPerPixel":8,"imageType":3,)"
                 R"("descriptor":0,"idLength":0})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': a greyscale picture; the reader "
                 "takes uncompressed true colour only\n"},
        DumpCase{"bpp_16.tga",
                 MakeTga(2, 1, 1, 16, 0x00, "", {0, 0}),
                 {},
                 1,
                 R"({"ok":false,"width":1,"height":1,"bitsPerPixel":16,"imageType":2,)"
                 R"("descriptor":0,"idLength":0,"pixels":[]})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': 16 bpp; the reader takes 24 and 32 bpp "
                 "only\n"},
        // Too short for a header: past its end the reader reads 255s, which are
        // not the file's.
        DumpCase{"empty.tga",
                 {},
                 {"--header"},
                 1,
                 R"({"ok":false,"width":65535,"height":65535,"bitsPerPixel":255,"imageType":255,)"
                 R"("descriptor":255,"idLength":255})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': the file is empty\n"},
        DumpCase{"short.tga",
                 {0, 0, 2},
                 {"--header"},
                 1,
                 R"({"ok":false,"width":65535,"height":65535,"bitsPerPixel":255,"imageType":2,)"
                 R"("descriptor":255,"idLength":0})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': the file is 3 bytes, shorter than a "
                 "TGA header (18)\n"},
        // dump reads no PNG: it says so, not what the TGA reader makes of one.
        DumpCase{"picture.png",
                 RawPngHeader(1, 1),
                 {"--header"},
                 1,
                 R"({"ok":false,"width":18505,"height":21060,"bitsPerPixel":0,"imageType":78,)"
                 R"("descriptor":0,"idLength":137})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': a PNG picture; image dump reads TGA and "
                 "JPEG files (image convert reads PNG too)\n"},
        // A JPEG gives its own header: size and components, not TGA fields.
        DumpCase{"colour.jpg",
                 FourBlocks(3),
                 {},
                 0,
                 R"({"ok":true,"width":32,"height":8,"components":3,"pixels":)" +
                     FourBlocksPixels() + "}\n",
                 ""},
        DumpCase{"grey_header.jpg",
                 FlatJpeg({16, 8, 1, false}, {0x80}),
                 {"--header"},
                 0,
                 R"({"ok":true,"width":16,"height":8,"components":1})"
                 "\n",
                 ""},
        DumpCase{"cmyk.jpg",
                 FlatJpeg({8, 8, 4, false}, {0, 0, 0, 0}),
                 {},
                 1,
                 R"({"ok":false,"width":8,"height":8,"components":4,"pixels":[]})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': a CMYK (4-component) JPEG; the loader "
                 "takes greyscale and colour only\n"},
        DumpCase{"damaged.jpg",
                 {0xFF, 0xD8, 0xFF, 0xC0, 0, 2},
                 {},
                 1,
                 R"({"ok":false,"width":0,"height":0,"components":0,"pixels":[]})"
                 "\n",
                 "vantor image dump: cannot read 'FILE': not a JPEG file the decoder can read "
                 "(damaged or cut short)\n"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the dot is replaced:
        // bottom_up.tga becomes bottom_up_tga. Each name in the table needs exactly one dot, as a
        // second would stay in.
        std::string name = info.param.name;
        return name.substr(0, name.find('.')) + "_" + name.substr(name.find('.') + 1);
    });

TEST(ImageDump, MissingFileAndDirectoryWithTheSystemsReason) {
    const std::string path = ScratchPath("dump_missing.tga");
    const VantorRun run = RunVantor({"image", "dump", path});
    EXPECT_EQ(run.exit, 1);
    // Even with no file to read the JSON is complete, with every number at 0, so a script can
    // parse standard output without looking at the exit code first.
    EXPECT_EQ(run.out, R"({"ok":false,"width":0,"height":0,"bitsPerPixel":0,"imageType":0,)"
                       R"("descriptor":0,"idLength":0,"pixels":[]})"
                       "\n");
    EXPECT_EQ(run.err,
              "vantor image dump: cannot read '" + path + "': No such file or directory\n");
    // A folder is refused by the reader as if it were missing, and named for what it is.
    const std::string folder = ScratchPath("");
    const VantorRun directory = RunVantor({"image", "dump", "--header", folder});
    EXPECT_EQ(directory.exit, 1);
    EXPECT_EQ(directory.err, "vantor image dump: cannot read '" + folder +
                                 "': it is a directory, not a regular file\n");
}

// The reader prints from inside the engine; the program keeps that off both streams.
TEST(ImageDump, TheProgramKeepsStandardOutputForTheJson) {
    const std::string path = ScratchPath("dump_program_run_length.tga");
    WriteBytes(path, MakeTga(10, 2, 2, 24, 0x00, "", {0x83, 1, 2, 3}));
    const VantorRun here = RunVantor({"image", "dump", path});
    const VantorRun program = RunVantorProgram({"image", "dump", path});
    EXPECT_EQ(program.exit, 1);
    EXPECT_EQ(program.out, here.out);
    EXPECT_EQ(program.err, here.err);
    // "No se" is a piece of the reader's Spanish messages. It is looked for in both streams,
    // because keeping it off standard output by sending it to standard error would not do either.
    EXPECT_EQ(program.out.find("No se"), std::string::npos);
    EXPECT_EQ(program.err.find("No se"), std::string::npos);
}

TEST(ImageCommand, WrongArgumentsAreAUsageErrorOnStandardError) {
    // These are mistakes in the words themselves and exit with 2; a file that cannot be read exits
    // with 1. The ending of out.bmp is refused although in.tga is never written here, so it is
    // judged before the input is read.
    const struct {
        std::vector<std::string> arguments;
        std::string says; // the first line on standard error
        std::string usage;
    } cases[] = {
        {{"image"}, "vantor image: say which: dump, convert", "usage: vantor image dump"},
        {{"image", "frobnicate", "x"},
         "vantor image: unknown subcommand 'frobnicate'",
         "usage: vantor image dump"},
        {{"image", "dump"}, "vantor image dump: missing FILE", "usage: vantor image dump"},
        {{"image", "dump", "a", "b"},
         "vantor image dump: unexpected 'b'",
         "usage: vantor image dump"},
        {{"image", "dump", "--header=yes", "a"},
         "vantor image dump: --header takes no value",
         "usage: vantor image dump"},
        {{"image", "dump", "--header", "--header", "a"},
         "vantor image dump: --header is given more than once",
         "usage: vantor image dump"},
        {{"image", "convert", "a"},
         "vantor image convert: missing OUT",
         "usage: vantor image convert"},
        {{"image", "convert", "in.tga", "out.bmp"},
         "vantor image convert: OUT must end in .png or .tga, not 'out.bmp'",
         "usage: vantor image convert"},
    };
    for (const auto& c : cases) {
        const VantorRun run = RunVantor(c.arguments);
        const std::string line = testing::PrintToString(c.arguments);
        EXPECT_EQ(run.exit, 2) << line;
        EXPECT_EQ(run.out, "") << line;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.says) << line;
        // The usage field is only a beginning, looked for at the start of a line: "usage: vantor
        // image dump" fits the line of image, which goes on with "|convert", and the line of dump
        // itself.
        EXPECT_NE(run.err.find("\n" + c.usage), std::string::npos) << line << "\n" << run.err;
    }
    const VantorRun help = RunVantor({"image", "--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.out.rfind("usage: vantor image dump [--header] FILE\n", 0), 0u) << help.out;
    // Help is asked for wherever it stands, and it wins over what is wrong beside it.
    const VantorRun dumpHelp = RunVantor({"image", "dump", "--bogus", "--help"});
    EXPECT_EQ(dumpHelp.exit, 0);
    EXPECT_EQ(dumpHelp.out.rfind("usage: vantor image dump [--header] FILE\n", 0), 0u);
    EXPECT_EQ(dumpHelp.err, "");
}

// Reads a PNG back as 0x00RRGGBB words, top row first.
std::vector<u32> ReadPng(const std::string& path, int* width, int* height) {
    // libpng's simplified reader wants the struct zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<u32> words;
    // A file that cannot be read gives an empty list and leaves width and height as the caller set
    // them, so a comparison with a real picture fails.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return words;
    }
    // Asks libpng for three 8-bit samples a pixel, whatever the file's own layout. It has to be
    // set before the buffer is made, because PNG_IMAGE_SIZE works out the size from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<u8> bytes(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr);
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        // The bytes come as red, green, blue and the first goes highest: FF 00 00 becomes
        // 0x00FF0000. Each is widened to 32 bits before its shift.
        words.push_back(u32{bytes[i]} << 16 | u32{bytes[i + 1]} << 8 | bytes[i + 2]);
    }
    return words;
}

// Reads through the engine's own loader, so the words are those the show would get. They are
// copied out before TgaFree is called, which happens after a failed load too; in that case the
// result is empty.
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

// The picture in kBottomUp as it looks, top row first: red and white over blue and green. In the
// file blue and green come first.
const std::vector<u32> kPicture = {0x00FF0000, 0x00FFFFFF, 0x000000FF, 0x0000FF00};

TEST(ImageConvert, TgaToPngKeepsTheLook) {
    const std::string in = ScratchPath("convert_in.tga");
    const std::string out = ScratchPath("convert_out.png");
    WriteBytes(in, kBottomUp);
    ASSERT_EQ(RunVantor({"image", "convert", in, out}).exit, 0);
    int width = 0, height = 0;
    EXPECT_EQ(ReadPng(out, &width, &height), kPicture);
    // Four equal words could also be a 4 x 1 picture, so the sides are checked on their own.
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

TEST(ImageConvert, TgaToTgaComesOutTopDownWithTheSameStore) {
    const std::string in = ScratchPath("convert_tga_in.tga");
    // The ending is in capitals on purpose: the output format is told by it in either case.
    const std::string out = ScratchPath("convert_tga_out.TGA");
    WriteBytes(in, kBottomUp);
    ASSERT_EQ(RunVantor({"image", "convert", in, out}).exit, 0);
    // Byte 17 of a TGA header is the descriptor, and 0x20 is its bit for "top row first". The
    // input had 0x00 there, so the rows were turned over in the file while the loaded picture
    // stays the same.
    EXPECT_EQ(ReadBytes(out)[17], 0x20);
    EXPECT_EQ(LoadTgaStore(out), kPicture);
}

// One JPEG goes to both formats because they order their bytes differently: TGA holds blue first
// and PNG red first. Red and blue changed over in one of the writers would show in blocks 0 and 2,
// while green and white would look right.
TEST(ImageConvert, JpegToTgaAndPngSwapsIntoTheTgaPacking) {
    // Red, green, blue, white 8 x 8 blocks left to right.
    const u8 colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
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
    // Both sizes are asserted, not just expected, because the loop below indexes into the lists
    // without a check of its own.
    ASSERT_EQ(store.size(), 32u * 8u);
    ASSERT_EQ(fromPng.size(), 32u * 8u);
    const u32 expected[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    for (int block = 0; block < 4; ++block) {
        // Takes the pixel in row 4, column 4 of each block, away from its edges: for block 2 the
        // index is 4 x 32 + 2 x 8 + 4 = 148.
        EXPECT_EQ(store[4 * 32 + block * 8 + 4], expected[block]) << block;
        EXPECT_EQ(fromPng[4 * 32 + block * 8 + 4], expected[block]) << block;
    }
}

// A PNG made by libpng itself from the 2 x 2 picture, in the layout format names.
std::vector<u8> PngOf(png_uint_32 format) {
    // Red, white / blue, green as R, G, B, A bytes; grey takes the green byte.
    const u8 rgba[4][4] = {
        {255, 0, 0, 255}, {255, 255, 255, 128}, {0, 0, 255, 0}, {0, 255, 0, 255}};
    std::vector<u8> samples;
    for (const auto& pixel : rgba) {
        // Otherwise a pixel gives as many bytes from its front as the format has channels, 3 for
        // RGB and 4 for RGBA. This suits only formats that keep the order red, green, blue, alpha.
        if (format == PNG_FORMAT_GRAY) {
            samples.push_back(pixel[1]);
        } else {
            samples.insert(samples.end(), pixel, pixel + PNG_IMAGE_PIXEL_CHANNELS(format));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = format;
    png_alloc_size_t size = 0;
    // The first call writes nothing and only leaves the needed length in size; the second fills
    // the buffer. This one is a macro that takes the address of image itself, hence no & here. The
    // row stride of 0 says that the rows lie packed one after another.
    png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr);
    std::vector<u8> bytes(size);
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, samples.data(), 0, nullptr),
              0);
    bytes.resize(size);
    return bytes;
}

// PNG is told by its signature whatever the file's name, and read in every layout
// libpng writes; the converter drops alpha (the show's pictures blend by colour).
TEST(ImageConvert, PngIsReadByItsSignatureIntoTgaAndPng) {
    // The RGBA picture has alphas of 255, 128, 0 and 255 and still has to give kPicture: blue
    // stays full blue at alpha 0, so alpha is dropped and not blended in. The grey file holds the
    // green bytes 0, 255, 0, 255, and each comes back in all three colours.
    const struct {
        const char* name;
        png_uint_32 format;
        std::vector<u32> store;
    } cases[] = {
        {"rgb", PNG_FORMAT_RGB, kPicture},
        {"rgba", PNG_FORMAT_RGBA, kPicture},
        {"grey", PNG_FORMAT_GRAY, {0x00000000, 0x00FFFFFF, 0x00000000, 0x00FFFFFF}},
    };
    for (const auto& c : cases) {
        // Named .tga on purpose: the bytes decide, not the name.
        const std::string in = ScratchPath(std::string("convert_png_") + c.name + ".tga");
        WriteBytes(in, PngOf(c.format));
        const std::string tga = ScratchPath(std::string("convert_png_") + c.name + "_out.tga");
        const std::string png = ScratchPath(std::string("convert_png_") + c.name + "_out.png");
        const VantorRun toTga = RunVantor({"image", "convert", in, tga});
        EXPECT_EQ(toTga.exit, 0) << c.name << toTga.err;
        EXPECT_EQ(toTga.err, "") << c.name;
        // Byte 16 of a TGA header is the bits per pixel. It is 24 for the RGBA and grey sources
        // too, so no alpha is kept in the file.
        EXPECT_EQ(ReadBytes(tga)[16], 24) << c.name;
        EXPECT_EQ(LoadTgaStore(tga), c.store) << c.name;
        ASSERT_EQ(RunVantor({"image", "convert", in, png}).exit, 0) << c.name;
        int width = 0, height = 0;
        EXPECT_EQ(ReadPng(png, &width, &height), c.store) << c.name;
    }
    // A PNG cut short after its header is refused in English, and nothing is written.
    std::vector<u8> cut = PngOf(PNG_FORMAT_RGB);
    // 40 bytes keep the signature (8), the whole IHDR chunk (25) and 7 bytes of what follows. The
    // file is still known as a PNG and has a good header, and the reading fails only after that.
    cut.resize(40);
    const std::string in = ScratchPath("convert_png_cut.png");
    const std::string out = ScratchPath("convert_png_cut_out.tga");
    // An output left by an earlier run would look as if this one had written it, so it goes first;
    // the last check takes an empty read to mean that nothing was written.
    std::remove(out.c_str());
    WriteBytes(in, cut);
    const VantorRun run = RunVantor({"image", "convert", in, out});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err.rfind("vantor image convert: cannot read '" + in +
                                "' as PNG: the PNG is damaged or cut short",
                            0),
              0u)
        << run.err;
    EXPECT_EQ(run.err.find("No se"), std::string::npos) << run.err;
    EXPECT_TRUE(ReadBytes(out).empty());
}

// A 1 x 3 PNG written sample by sample at the given depth, colour type and
// optional sRGB chunk: what other programs write, which libpng's simplified
// writer never does (it marks 16-bit data linear).
std::vector<u8> RawPng(int depth, int colourType, bool srgbChunk, const std::vector<u16>& samples) {
    std::vector<u8> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The two structs are released and an empty file is given back, which the test using it cannot
    // convert.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t size) {
            // The address of bytes given to png_set_write_fn comes back here on every call, so
            // each piece libpng writes is added to the end of the same vector.
            auto* out = static_cast<std::vector<u8>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + size);
        },
        nullptr);
    // The size is given as width 3, height 1: three pixels side by side in a single row.
    png_set_IHDR(png, info, 3, 1, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Has to be set before png_write_info, which writes out the chunks that stand ahead of the
    // pixels.
    if (srgbChunk) {
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
    png_write_info(png, info);
    std::vector<u8> row;
    for (u16 sample : samples) {
        // A 16-bit sample is stored with its high byte first, 0x1234 as 12 34; an 8-bit one is the
        // low byte alone.
        if (depth == 16) {
            row.push_back(static_cast<u8>(sample >> 8));
        }
        row.push_back(static_cast<u8>(sample));
    }
    // libpng takes 3 x channels samples from the pointer without knowing the length of the vector,
    // so the caller has to pass exactly that many: 3 for grey, 6 with alpha, 12 for RGBA.
    png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// 16-bit samples with no gamma chunk are sRGB-encoded as 8-bit ones are: grey
// 0x8080 is 0x80, not brightened as if it were linear light, and colours under
// alpha are not un-premultiplied. Each 16-bit file converts as its 8-bit twin.
TEST(ImageConvert, SixteenBitPngReadsAsItsEightBitTwin) {
    // Each 16-bit sample is its 8-bit twin times 257, 0x80 to 0x8080. Dropping the low byte and
    // scaling with rounding therefore give the same result, and the comparison can be exact.
    const std::vector<u16> grey8 = {0x80, 0x40, 0x20};
    const std::vector<u16> grey16 = {0x8080, 0x4040, 0x2020};
    // Samples go in pairs, grey then alpha. The first pixel has both at 0x80: taken as
    // premultiplied and divided back, its grey would become 0xFF, so a reader that does this is
    // caught.
    const std::vector<u16> greyAlpha8 = {0x80, 0x80, 0x40, 0x40, 0x20, 0xFF};
    const std::vector<u16> greyAlpha16 = {0x8080, 0x8080, 0x4040, 0x4040, 0x2020, 0xFFFF};
    const std::vector<u16> rgba8 = {0x80, 0x40, 0x20, 0x80, 0x20, 0x40,
                                    0x80, 0x40, 0x40, 0x80, 0x20, 0xFF};
    const std::vector<u16> rgba16 = {0x8080, 0x4040, 0x2020, 0x8080, 0x2020, 0x4040,
                                     0x8080, 0x4040, 0x4040, 0x8080, 0x2020, 0xFFFF};
    // One expected list serves a whole group, with and without alpha: grey is repeated in all
    // three colours, and the alpha samples leave no trace.
    const std::vector<u32> greys = {0x00808080, 0x00404040, 0x00202020};
    const std::vector<u32> colours = {0x00804020, 0x00204080, 0x00408020};
    const struct {
        const char* name;
        std::vector<u8> file;
        std::vector<u32> store;
    } cases[] = {
        {"grey8", RawPng(8, PNG_COLOR_TYPE_GRAY, false, grey8), greys},
        {"grey16", RawPng(16, PNG_COLOR_TYPE_GRAY, false, grey16), greys},
        {"grey16_srgb", RawPng(16, PNG_COLOR_TYPE_GRAY, true, grey16), greys},
        {"grey_alpha8", RawPng(8, PNG_COLOR_TYPE_GRAY_ALPHA, false, greyAlpha8), greys},
        {"grey_alpha16", RawPng(16, PNG_COLOR_TYPE_GRAY_ALPHA, false, greyAlpha16), greys},
        {"rgba8", RawPng(8, PNG_COLOR_TYPE_RGBA, false, rgba8), colours},
        {"rgba16", RawPng(16, PNG_COLOR_TYPE_RGBA, false, rgba16), colours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = ScratchPath(std::string("convert_depth_") + c.name + ".png");
        const std::string tga = ScratchPath(std::string("convert_depth_") + c.name + ".tga");
        WriteBytes(in, c.file);
        const VantorRun run = RunVantor({"image", "convert", in, tga});
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(LoadTgaStore(tga), c.store);
    }
}

TEST(ImageConvert, UnreadableInputFailsWithoutWriting) {
    const std::string in = ScratchPath("convert_bad.tga");
    const std::string out = ScratchPath("convert_bad_out.png");
    // All cases share this one output path, so removing it once here and checking it once after
    // the loop covers them all.
    std::remove(out.c_str());
    WriteBytes(in, MakeTga(10, 1, 1, 24, 0, "", {0, 0, 0, 0}));
    // The JPEG start marker FF D8 and the beginning of a frame header, with nothing after its
    // length: enough for the JPEG reader to be chosen, too little to decode.
    const std::vector<u8> corruptJpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 2};
    WriteBytes(ScratchPath("convert_bad.jpg"), corruptJpeg);
    const std::string empty = ScratchPath("convert_empty.png");
    // With no bytes there is no signature to go by, and the .png name does not help: the file goes
    // to the TGA reader, so the message says "as TGA". The absent .jpg in the table ends there in
    // the same way.
    WriteBytes(empty, {});
    // 1 x 16777216: a header libpng refuses for its sides alone.
    const std::string tall = ScratchPath("convert_tall.png");
    // The height is 2^24, past the limit of 1000000 that the message names. No pixel data follows
    // the header, yet the reason given is the size and not a file cut short.
    WriteBytes(tall, RawPngHeader(1, 16777216));
    const struct {
        std::string in;
        std::string says; // standard error, the reader's message first
    } cases[] = {
        {in, "vantor image convert: cannot read '" + in +
                 "' as TGA: run-length encoded (RLE, image type 10); the reader takes "
                 "uncompressed true colour only\n"},
        {ScratchPath("absent.jpg"), // no JPEG marker to be seen
         "vantor image convert: cannot read '" + ScratchPath("absent.jpg") +
             "' as TGA: No such file or directory\n"},
        {ScratchPath("convert_bad.jpg"),
         "vantor image convert: cannot read '" + ScratchPath("convert_bad.jpg") +
             "' as JPEG: not a JPEG file the decoder can read (damaged or cut short)\n"},
        {empty, "vantor image convert: cannot read '" + empty + "' as TGA: the file is empty\n"},
        {tall, "vantor image convert: cannot read '" + tall +
                   "' as PNG: 1 x 16777216 pixels, past libpng's size limit (1000000 x 1000000)\n"},
    };
    for (const auto& c : cases) {
        const VantorRun run = RunVantor({"image", "convert", c.in, out});
        EXPECT_EQ(run.exit, 1) << c.in;
        EXPECT_EQ(run.out, "") << c.in;
        // The full text is compared, so the reason has to be the only line and nothing of the
        // reader's own may stand beside it.
        EXPECT_EQ(run.err, c.says);
    }
    EXPECT_TRUE(ReadBytes(out).empty());
}

TEST(ImageConvert, AnOutputThatCannotBeMadeSaysWhyInTheSystemsWords) {
    const std::string in = ScratchPath("convert_to_nowhere.tga");
    WriteBytes(in, kBottomUp);
    // The input is a good picture and only the folder of the output is absent, so the failure can
    // come from the writing alone.
    const std::string out = ScratchPath("no_such_folder/x.png");
    const VantorRun run = RunVantor({"image", "convert", in, out});
    // The words of the command were right, so this is the 1 of a failed run and not the 2 of a
    // wrong argument; no usage line follows the reason.
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err,
              "vantor image convert: cannot write '" + out + "': No such file or directory\n");
}

} // namespace
