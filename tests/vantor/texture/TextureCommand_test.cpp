// `vantor texture` as its users drive it, in the test process: the pictures it
// writes and the one-line errors it gives.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "support/Vantor.h"
#include "texture/OpcodeTable.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

namespace fs = std::filesystem;

// Every test here writes into this one folder, and nothing empties it between runs. So each test
// uses its own file names and removes its picture before the run that should write or refuse it;
// otherwise a file left from an earlier run could decide the result.
fs::path OutputDir() {
    const fs::path dir = fs::path(BREVANTI_BINARY_DIR) / "test-output" / "vantor_texture";
    fs::create_directories(dir);
    return dir;
}

// The same stored script is run twice, once through the command and once by a TextureGenerator in
// this process, and the two results are compared word by word. The generator is the reference, so
// no expected pixels are kept here.
TEST(VantorTexture, RawOutputIsTheStoreWordForWord) {
    const fs::path out = OutputDir() / "layered.raw";
    fs::remove(out);
    const VantorRun r = RunVantor({"texture", "render", "--stored", "LayeredSinePlasmaScript",
                                   "--layer", "1", "-o", out.string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    // Joining both streams checks in one step that a successful render prints nothing at all.
    EXPECT_EQ(r.out + r.err, "");
    TextureGenerator generator;
    generator.SetScript(LayeredSinePlasmaScript);
    generator.Run();
    const std::vector<u8> bytes = ReadBytes(out);
    // Two 4-byte numbers, width then height, come before the pixels: 8 + 262,144 = 262,152 bytes.
    // It has to be an ASSERT, because the lines below index into the buffer.
    ASSERT_EQ(bytes.size(), 8u + 256 * 256 * 4);
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 256);
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24, 256);
    for (int i = 0; i < 256 * 256; ++i) {
        const u8* b = &bytes[8 + 4 * i];
        // The bytes are put together low byte first, so the check doesn't depend on the byte order
        // of the machine. Widening to u32 before the shift keeps a top byte of 0x80 or more out of
        // an int's sign bit.
        const u32 word = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
        // ASSERT stops at the first differing word; EXPECT could report 65,536 failures. The
        // number printed is row * 256 + column.
        ASSERT_EQ(word, generator.output[1][i]) << i;
    }
}

TEST(VantorTexture, WritesPngAndTgaFromEveryKindOfSource) {
    // A script file holds the script bytes, length word included.
    const fs::path script = OutputDir() / "spot.script";
    {
        // The inner block closes the stream, which flushes the script to disk before any command
        // reads it.
        std::ofstream file(script, std::ios::binary);
        file.write(reinterpret_cast<const char*>(SoftSpotScript), sizeof SoftSpotScript);
    }
    // The length word 0A 00 00 00 promises the 10 bytes after it: opcode 0 (Checker), target E0
    // (layer 0, all channels), size 55 (16 x 16), cells 00 (1 x 1), then two colours of three
    // bytes.
    const std::vector<std::string> hexChecker = {"--hex",
                                                 "0A 00 00 00 00 E0 55 00 FF FF FF 00 00 00"};
    struct Case {
        std::vector<std::string> source;
        const char* name;
        // Zero marks a PNG, whose compressed size isn't fixed, so only its signature is looked at.
        // A TGA here is an 18-byte header and three bytes a pixel: 18 + 16 * 16 * 3 = 786 for the
        // checkerboard.
        std::size_t size; // of the picture file written
    } cases[] = {
        {{"--stored", "SoftSpotScript"}, "spot.png", 0},
        {{"--script", script.string()}, "spot.tga", 18 + 256 * 256 * 3},
        {hexChecker, "checker.tga", 18 + 16 * 16 * 3},
        {hexChecker, "checker.png", 0},
    };
    for (const Case& c : cases) {
        const fs::path out = OutputDir() / c.name;
        fs::remove(out);
        std::vector<std::string> arguments = {"texture", "render"};
        arguments.insert(arguments.end(), c.source.begin(), c.source.end());
        arguments.insert(arguments.end(), {"-o", out.string()});
        const VantorRun r = RunVantor(arguments);
        ASSERT_EQ(r.exit, 0) << c.name << ": " << r.err;
        ASSERT_TRUE(fs::exists(out)) << c.name;
        const std::vector<u8> bytes = ReadBytes(out);
        if (c.size != 0) {
            EXPECT_EQ(bytes.size(), c.size) << c.name;
        } else {
            ASSERT_GT(bytes.size(), 8u);
            // A PNG signature is 0x89 followed by the letters PNG, so the first letter is at index
            // 1.
            EXPECT_EQ(bytes[1], 'P') << c.name;
        }
    }
    // The TGA from the script file holds the spot: a light middle and a black corner
    // (whichever way up its rows are stored).
    const std::vector<u8> tga = ReadBytes(OutputDir() / "spot.tga");
    // Byte 16 of a TGA header is the bits per pixel; 24 confirms the three-byte step used to find
    // the middle pixel.
    ASSERT_EQ(tga[16], 24);
    // Row 128, column 128 of 256. If the rows are stored the other way up, this is picture row 127
    // instead, still beside the centre, so the check holds for both orders.
    const std::size_t middle = 18 + (std::size_t(128) * 256 + 128) * 3;
    // The script blurs after drawing the gradient, so the test asks for a light value and not for
    // exactly 0xFF. One channel is enough because the gradient runs from white to black.
    EXPECT_GT(tga[middle], 0xC0);
    EXPECT_EQ(tga[18], 0);
}

TEST(VantorTexture, BadInputGetsOneLineAndNoPicture) {
    // Byte offsets in the messages count from the start of the script, length word included. In
    // the first case the length word takes bytes 0 to 3, the Checker 4 to 13 and the Pixelate 14
    // to 16, so its operand 05, a block of 32, is byte 16.
    struct Case {
        std::vector<std::string> arguments; // after "texture", before "-o OUT"
        // In these cases 2 goes with arguments that are wrong in themselves, such as a bad hex
        // digit, an unknown name or two sources. 1 goes with a script that can't be read or run,
        // or that leaves the chosen layer empty.
        int exit;
        // This is searched for as a substring, so an entry may give just the telling part; one
        // that ends in a newline also pins the end of the line.
        const char* says; // on standard error
    } cases[] = {
        {{"render", "--hex", "0D 00 00 00 00 E0 55 00 FF FF FF 00 00 00 09 E0 05"},
         1,
         "vantor texture render: byte 16: Pixelate block 32 x 32 is larger than the 16 x 16 "
         "layer\n"},
        {{"render", "--hex", "02 00 00 00 23 E0"},
         1,
         "vantor texture render: byte 4: opcode 35 is not one of 0..34\n"},
        {{"render", "--hex", "09 00 00 00 01 E0"},
         1,
         "vantor texture render: byte 0: the length word promises 9 bytes, the script holds 2\n"},
        {{"render", "--hex", "0A 00"}, 1, "shorter than its 4-byte length word"},
        {{"render", "--hex", "0G"}, 2, "'G' at character 2 is not a hex digit"},
        {{"render", "--stored", "NoSuchScript"}, 2, "no stored script is called 'NoSuchScript'"},
        {{"render", "--script", "/nonexistent/script.bin"},
         1,
         "vantor texture render: cannot read '/nonexistent/script.bin': No such file or "
         "directory\n"},
        {{"render", "--stored", "SoftSpotScript", "--layer", "1"}, 1, "layer 1 holds no picture"},
        {{"render", "--stored", "SoftSpotScript", "--layer", "6"},
         2,
         "--layer '6' is not one of 0..5"},
        {{"render", "--stored", "SoftSpotScript", "--hex", "00"}, 2, "give only one of"},
        {{"frobnicate"}, 2, "vantor texture: unknown subcommand 'frobnicate'\n"},
    };
    const fs::path out = OutputDir() / "refused.png";
    for (const Case& c : cases) {
        // All cases share one output name, so it is cleared each time; a picture written by one
        // case would otherwise fail the ones after it.
        fs::remove(out);
        std::vector<std::string> arguments = {"texture"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"-o", out.string()});
        const VantorRun r = RunVantor(arguments);
        const std::string line = testing::PrintToString(arguments);
        EXPECT_EQ(r.exit, c.exit) << line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << line << "\n" << r.err;
        EXPECT_EQ(r.out, "") << line;
        EXPECT_FALSE(fs::exists(out)) << line;
    }
    const VantorRun r =
        RunVantor({"texture", "render", "--stored", "SoftSpotScript", "-o", "picture.bmp"});
    EXPECT_EQ(r.exit, 2);
    // Only the first line is compared, its newline included; whatever follows is left open. With
    // no newline at all, npos + 1 wraps to 0 and the empty string fails the comparison.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "vantor texture render: 'picture.bmp' must end in .png, .tga or .raw (or give "
              "--format)\n");
}

TEST(VantorTexture, ListAndDisassembly) {
    const VantorRun list = RunVantor({"texture", "list"});
    ASSERT_EQ(list.exit, 0);
    EXPECT_EQ(list.err, "");
    // The length shown leaves out the four bytes of the length word. 8201 is what an operation of
    // 9 + W x H / 8 bytes takes at 256 x 256: 9 + 8192. The two rows also cover the singular and
    // plural of "operation".
    EXPECT_NE(list.out.find("TextPageScript             length  8201  1 operation\n"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("BumpedBluePlasmaScript     length    48  8 operations\n"),
              std::string::npos)
        << list.out;

    const VantorRun disasm = RunVantor({"texture", "disasm", "--stored", "SoftSpotScript"});
    ASSERT_EQ(disasm.exit, 0);
    EXPECT_EQ(disasm.err, "");
    // The gradient takes 13 bytes from offset 4, so the blur starts at 17. Its 3 bytes bring the
    // total to 16, the length without its own word.
    EXPECT_EQ(disasm.out, "length 16\n"
                          "     4  RadialGradient -> layer 0, all channels, 256 x 256, gradient 0: "
                          "#FFFFFF, 255: #000000, scale 20\n"
                          "    17  Blur -> layer 0, all channels, passes 100\n");
}

// A bad operation ends the listing, and the error says where. disasm checks what
// render checks: the limits that depend on the layers' sizes end the listing
// where render would stop.
TEST(VantorTexture, DisassemblyStopsWhereRenderWould) {
    // In the first script, Invert takes bytes 4 and 5, and the next operation starts at 6. Its
    // target byte E7 at offset 7 names layer 7, so the error points there and not at the opcode.
    // In the last, no earlier operation has given source layer 3 a size.
    const struct {
        const char* hex;
        const char* out;
        const char* err;
    } cases[] = {
        {"05 00 00 00 14 E0 13 E7 00", "length 5\n     4  Invert -> layer 0, all channels\n",
         "vantor texture disasm: byte 7: Greyscale: target layer 7 is not one of 0..5\n"},
        {"0D 00 00 00 00 E0 55 00 FF FF FF 00 00 00 09 E0 05",
         "length 13\n"
         "     4  Checker -> layer 0, all channels, 16 x 16, cells 1 x 1, colour A "
         "#FFFFFF, colour B #000000\n",
         "vantor texture disasm: byte 16: Pixelate block 32 x 32 is larger than the 16 x 16 "
         "layer\n"},
        {"04 00 00 00 1A E0 03 04", "length 4\n",
         "vantor texture disasm: byte 6: BumpEnvironment source layer 3 has no size yet\n"},
    };
    for (const auto& c : cases) {
        const VantorRun r = RunVantor({"texture", "disasm", "--hex", c.hex});
        EXPECT_EQ(r.exit, 1) << c.hex;
        // Both streams are compared whole: the operations before the fault must still be listed,
        // and nothing may be listed after it.
        EXPECT_EQ(r.out, c.out) << c.hex;
        EXPECT_EQ(r.err, c.err) << c.hex;
    }
}

// A script whose estimated work passes the budget is refused before anything runs,
// at the operation where it passes; disasm lists it whole and warns there.
TEST(VantorTexture, ScriptsOverTheBudgetAreRefusedBeforeTheyRun) {
    // A 512 x 512 checkerboard and 337 of the largest vertical blurs: 1,025 bytes
    // that ran for 49.5 s.
    std::string hex = "FD 03 00 00 00 E0 00 00 FF FF FF 00 00 00";
    for (int i = 0; i < 337; ++i) {
        hex += " 22 E0 FF";
    }
    const fs::path out = OutputDir() / "costly.png";
    fs::remove(out);
    const VantorRun r = RunVantor({"texture", "render", "--hex", hex, "-o", out.string()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match only at the start, so this is a prefix test. The offset
    // itself is left open, since it depends on the work estimate.
    EXPECT_EQ(r.err.rfind("vantor texture render: byte ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": BlurVertical: the estimated work passes the budget here ("),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - 29), "; --no-budget runs it anyway\n");
    EXPECT_FALSE(fs::exists(out));

    const VantorRun listing = RunVantor({"texture", "disasm", "--hex", hex});
    // Passing the budget is only a warning for disasm, so the exit status stays 0.
    EXPECT_EQ(listing.exit, 0);
    // The last blur starts at 4 + 10 + 336 * 3 = 1022, so finding it shows that the listing went
    // on past the warning to the end.
    EXPECT_NE(listing.out.find("  1022  BlurVertical -> layer 0, all channels, window 255\n"),
              std::string::npos);
    // The prefix "vantor texture render: byte " is 28 characters long, and the digits run from
    // there to the next colon. Taking the offset from render's error makes the test require that
    // both commands name the same operation.
    const std::string offset = r.err.substr(28, r.err.find(':', 28) - 28);
    EXPECT_EQ(listing.err, "vantor texture disasm: warning: byte " + offset +
                               ": BlurVertical: the estimated work passes the budget here; "
                               "render refuses the script without --no-budget\n");
}

TEST(VantorTexture, JsonListings) {
    const VantorRun list = RunVantor({"texture", "list", "--json"});
    ASSERT_EQ(list.exit, 0);
    // The search starts at 2 to skip the newline after the opening bracket at index 1, so the text
    // compared is the bracket and the first row.
    EXPECT_EQ(list.out.substr(0, list.out.find('\n', 2) + 1),
              "[\n  {\"name\": \"PaleBluePlasmaScript\", \"length\": 15, \"operations\": 1},\n");
    EXPECT_NE(list.out.find("  {\"name\": \"BumpedBluePlasmaScript\", \"length\": 48, "
                            "\"operations\": 8}\n]\n"),
              std::string::npos)
        << list.out;

    const VantorRun disasm =
        RunVantor({"texture", "disasm", "--json", "--stored", "SoftSpotScript"});
    ASSERT_EQ(disasm.exit, 0);
    // The expected text stops just before the value of estimatedSeconds, so a change in the
    // estimate doesn't break the test. The target byte 224 is 0xE0, given both raw and decoded
    // into layer and channels.
    const std::string operations =
        "{\"length\": 16, \"operations\": [\n"
        "  {\"offset\": 4, \"length\": 13, \"opcode\": 2, \"name\": \"RadialGradient\", "
        "\"targetByte\": 224, \"layer\": 0, \"channels\": [\"red\", \"green\", \"blue\"], "
        "\"operands\": {\"size\": {\"width\": 256, \"height\": 256}, \"gradient\": "
        "[{\"position\": 0, \"colour\": \"#FFFFFF\"}, {\"position\": 255, \"colour\": "
        "\"#000000\"}], \"scale\": 20}},\n"
        "  {\"offset\": 17, \"length\": 3, \"opcode\": 32, \"name\": \"Blur\", \"targetByte\": "
        "224, \"layer\": 0, \"channels\": [\"red\", \"green\", \"blue\"], \"operands\": "
        "{\"passes\": 100}}\n"
        "], \"estimatedSeconds\": ";
    EXPECT_EQ(disasm.out.substr(0, operations.size()), operations);
    EXPECT_NE(disasm.out.find(", \"budgetSeconds\": "), std::string::npos);
    EXPECT_EQ(disasm.out.substr(disasm.out.size() - 2), "}\n");

    // A fault is part of the document, and said on standard error as without --json.
    const VantorRun bad = RunVantor({"texture", "disasm", "--json", "--hex", "02 00 00 00 23 E0"});
    EXPECT_EQ(bad.exit, 1);
    EXPECT_NE(bad.out.find("\"fault\": {\"offset\": 4, \"message\": \"opcode 35 is not one of "
                           "0..34\"}}\n"),
              std::string::npos)
        << bad.out;
    EXPECT_EQ(bad.err, "vantor texture disasm: byte 4: opcode 35 is not one of 0..34\n");
}

// ops is the opcode table in words: one block per row, in order, with the row's
// line on what it does and one line per operand in the order the row gives them.
TEST(VantorTexture, OpsListsTheOpcodeTable) {
    const VantorRun ops = RunVantor({"texture", "ops"});
    ASSERT_EQ(ops.exit, 0);
    // It starts with one empty block to take the first line; each blank line then opens another. A
    // blank line at the very end would add a block and fail the count below.
    std::vector<std::vector<std::string>> blocks(1);
    std::istringstream lines(ops.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            blocks.emplace_back();
        } else {
            blocks.back().push_back(line);
        }
    }
    // An ASSERT, because the loop indexes a block for every opcode. The preamble shifts them by
    // one: opcode k is in block k + 1.
    ASSERT_EQ(blocks.size(), std::size_t(kOpcodeCount) + 1); // the preamble first
    for (int k = 0; k < kOpcodeCount; ++k) {
        const OpcodeInfo& row = kOpcodeTable[k];
        SCOPED_TRACE(row.name);
        const std::vector<std::string>& block = blocks[std::size_t(k) + 1];
        char head[64];
        std::snprintf(head, sizeof head, "%2d  %s  (", k, row.name);
        ASSERT_EQ(block[0].rfind(head, 0), 0u) << block[0];
        // The wrapped line on what it does, then the operands.
        std::string about;
        std::size_t i = 1;
        // Indentation tells the parts apart: four spaces for the description, six for an operand,
        // and four with "e.g." for the example. An operation without operands goes straight from
        // description to example, hence the second condition.
        for (; i < block.size() && block[i].rfind("      ", 0) != 0 &&
               block[i].rfind("    e.g. ", 0) != 0;
             ++i) {
            // Dropping the indent and joining with single spaces undoes the wrapping, so the text
            // can be compared with the table whatever the line width.
            about += (about.empty() ? "" : " ") + block[i].substr(4);
        }
        EXPECT_EQ(about, row.about);
        // The operands, then the example (a Bitmap's rows of bits below it).
        std::size_t example = i;
        while (example < block.size() && block[example].rfind("    e.g. ", 0) != 0) {
            ++example;
        }
        ASSERT_LT(example, block.size());
        EXPECT_EQ(block[example].rfind(std::string("    e.g. ") + row.name + " -> ", 0), 0u);
        // One line per operand, checked with ASSERT because the loop below takes a line for each
        // field without looking at the block's end.
        ASSERT_EQ(example - i, std::size_t(row.operandCount));
        for (const OperandField& field : row.Operands()) {
            const std::string& line = block[i++];
            if (field.kind == OperandKind::Size) {
                EXPECT_EQ(line.rfind("      W x H ", 0), 0u) << line;
            } else if (field.kind == OperandKind::Bits) {
                EXPECT_EQ(line.rfind(std::string("      N ") + field.label, 0), 0u) << line;
            } else {
                EXPECT_EQ(line.rfind(std::string("      ") + field.label + " ", 0), 0u) << line;
            }
            if (field.kind == OperandKind::Bytes) {
                // The leading space makes the minimum match as a whole number: " 0..9" isn't found
                // in "10..9".
                EXPECT_NE(line.find(" " + std::to_string(field.minimum) + ".." +
                                    std::to_string(field.maximum)),
                          std::string::npos)
                    << line;
            }
        }
    }
    EXPECT_NE(blocks[10][0].find("(3 bytes)"), std::string::npos) << blocks[10][0];    // Pixelate
    // With n = 2 this gives 7 + 8 = 15 bytes, the length listed for PaleBluePlasmaScript and its
    // single operation.
    EXPECT_NE(blocks[2][0].find("(7 + 4n bytes)"), std::string::npos) << blocks[2][0]; // Plasma
    EXPECT_NE(blocks[5][0].find("(9 + W x H / 8 bytes)"), std::string::npos) << blocks[5][0];

    const VantorRun json = RunVantor({"texture", "ops", "--json"});
    ASSERT_EQ(json.exit, 0);
    // The limits appear twice, as numbers and as the text in "range", and the two have to agree.
    EXPECT_NE(json.out.find("{\"label\": \"exponent\", \"kind\": \"bytes\", \"form\": "
                            "\"exponent N\", \"repeat\": 1, \"minimum\": 0, \"maximum\": 9, "
                            "\"range\": \"0..9\"}"),
              std::string::npos)
        << json.out;
}

} // namespace
