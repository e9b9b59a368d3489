// vantor texture asm reads what disasm prints: the round trips that must give
// the same bytes, edits that must give the edited bytes, and mistakes that must
// be found where they stand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/JsonRead.h"
#include "support/TestFiles.h"
#include "support/Vantor.h"
#include "texture/RandomOperation.h"
#include "texture/ScriptEncoder.h"
#include "texture/ScriptReview.h"
#include "texture/SplitMix.h"
#include "texture/StoredScripts.h"

namespace {

namespace fs = std::filesystem;

fs::path OutputDir() {
    return TestFolder("vantor_texture_asm");
}

// asm of the text; the bytes written, or an empty vector when it refused.
std::vector<u8> Assemble(const std::string& text, VantorRun* run = nullptr) {
    const fs::path in = OutputDir() / "in.txt";
    const fs::path out = OutputDir() / "out.bin";
    WriteText(in, text);
    fs::remove(out);
    const VantorRun r = RunVantor({"texture", "asm", in.string(), "-o", out.string()});
    if (run != nullptr) {
        *run = r;
    }
    return r.exit == 0 ? ReadBytes(out) : std::vector<u8>{};
}

TEST(VantorTextureAsm, EveryStoredScriptComesBackByteForByte) {
    for (const StoredScript& stored : kStoredScripts) {
        SCOPED_TRACE(stored.name);
        const std::vector<u8> bytes(stored.bytes, stored.bytes + stored.size);
        const VantorRun listing =
            RunVantor({"texture", "disasm", "--bits", "--stored", stored.name});
        ASSERT_EQ(listing.exit, 0) << listing.err;
        VantorRun run;
        EXPECT_EQ(Assemble(listing.out, &run), bytes) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
        // Without --bits the listing is the same, but for the bit rows.
        const VantorRun plain = RunVantor({"texture", "disasm", "--stored", stored.name});
        if (plain.out == listing.out) {
            EXPECT_EQ(Assemble(plain.out), bytes);
        }
    }
    // A Bitmap's listing without its bits cannot be assembled, and says so.
    VantorRun run;
    EXPECT_TRUE(
        Assemble(RunVantor({"texture", "disasm", "--stored", "TextPageScript"}).out, &run).empty());
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "vantor texture asm: " + (OutputDir() / "in.txt").string() +
                           ":3: Bitmap on line 2 needs 256 rows of bits (# and .) below it, found "
                           "0 (vantor texture disasm --bits prints them)\n");
}

// Random scripts with channel masks, the unused bit of the target byte and every
// opcode: disasm --bits and asm give back the bytes.
TEST(VantorTextureAsm, RandomScriptsComeBackByteForByte) {
    SplitMix random(0xA53);
    const fs::path script = OutputDir() / "random.bin";
    for (int n = 0; n < 60; ++n) {
        // Operations are kept only while the script still runs, as asm refuses what
        // render would.
        std::vector<DecodedOperation> ops;
        std::vector<u8> bytes;
        for (int tries = 0; tries < 12; ++tries) {
            DecodedOperation op = DrawOperation(random, random.Chance(20) ? 64 : 16);
            if (random.Chance(10)) {
                op.targetByte |= 0x10;
            }
            ops.push_back(op);
            std::vector<u8> candidate;
            ScriptError error;
            ASSERT_TRUE(EncodeScript(ops, candidate, &error)) << error.message;
            if (ReviewScript(candidate.data(), 1e30, error) != Review::Runs) {
                ops.pop_back();
                continue;
            }
            bytes = candidate;
        }
        if (bytes.empty()) {
            continue;
        }
        WriteBytes(script, bytes);
        const VantorRun listing =
            RunVantor({"texture", "disasm", "--bits", "--script", script.string()});
        ASSERT_EQ(listing.exit, 0) << listing.err;
        VantorRun run;
        ASSERT_EQ(Assemble(listing.out, &run), bytes) << listing.out << run.err;
    }
}

// What a hand edits: offsets left stale or dropped, names and labels in any case,
// spaces of any width, blank lines, a changed operand.
TEST(VantorTextureAsm, EditsGiveTheEditedBytes) {
    const std::string text = "\n"
                             "  radialgradient  ->  layer 0 , all channels, 256 x 256, GRADIENT "
                             "0: #ffffff, 255: #000000, Scale 20\r\n"
                             "\n"
                             "  999  Blur -> layer 1, channels red, blue, bit 4, passes 7\n";
    const std::vector<u8> expected = {0x10, 0x00, 0x00, 0x00, 0x02, 0xE0, 0x11, 0x02, 0x00, 0xFF,
                                      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x14, 0x20, 0xB1, 0x07};
    VantorRun run;
    EXPECT_EQ(Assemble(text, &run), expected) << run.err;
    EXPECT_EQ(run.err, "");
    // A stale length line is a warning, which --quiet drops.
    const std::vector<u8> invert = {2, 0, 0, 0, 20, 0xE0};
    EXPECT_EQ(Assemble("length 9\nInvert -> layer 0, all channels\n", &run), invert);
    EXPECT_EQ(run.err, "vantor texture asm: warning: " + (OutputDir() / "in.txt").string() +
                           ":1: the length line says 9; the operations make 2 bytes, which the "
                           "length word gets\n");
}

// A '#' standing as a word starts a comment to the end of its line; colours and rows
// of bits, which are no such words, are read as before.
TEST(VantorTextureAsm, CommentsRunFromAHashToTheEndOfTheLine) {
    const std::string text = "# a soft spot, then a glow  \n"
                             "length 16   # the operations decide it anyway\n"
                             "RadialGradient -> layer 0, all channels, 256 x 256, gradient 0: "
                             "#FFFFFF, 255: #000000, scale 20 # white in the middle\n"
                             "   #\n"
                             "Blur -> layer 0, all channels, passes 100\t# was 20\n";
    const StoredScript* stored = FindStoredScript("SoftSpotScript");
    ASSERT_NE(stored, nullptr);
    const std::vector<u8> spot(stored->bytes, stored->bytes + stored->size);
    VantorRun run;
    EXPECT_EQ(Assemble(text, &run), spot) << run.err;
    EXPECT_EQ(run.err, "");
    // Rows of bits may carry one too, after a blank, whatever bit ends them.
    const std::string bitmap = "Bitmap -> layer 0, all channels, 8 x 2, colour for 1-bits #FFFFFF, "
                               "colour for 0-bits #000000, 2 bytes of bits  # a frame\n"
                               "#......# # top\n"
                               "########\n";
    const std::vector<u8> bytes = Assemble(bitmap, &run);
    ASSERT_FALSE(bytes.empty()) << run.err;
    EXPECT_EQ(bytes[bytes.size() - 2], 0x81);
    EXPECT_EQ(bytes.back(), 0xFF);
    // A '#' glued to a word is no comment.
    Assemble("Invert -> layer 0, all channels #no\n", &run);
    EXPECT_EQ(run.exit, 1);
}

// texture ops gives one whole example per operation: asm reads each as it stands
// (after two layers to work on), the script renders, and disasm prints it back.
TEST(VantorTextureAsm, EveryOperationsExampleAssemblesAndReadsBack) {
    const VantorRun ops = RunVantor({"texture", "ops", "--json"});
    ASSERT_EQ(ops.exit, 0);
    JsonValue rows;
    std::string problem;
    ASSERT_TRUE(ReadJson(ops.out, &rows, &problem)) << problem;
    ASSERT_EQ(rows.items.size(), std::size_t(kOpcodeCount));
    const std::string layers =
        "Checker -> layer 1, all channels, 64 x 64, cells 4 x 4, colour A #FFFFFF, colour B "
        "#000000\nChecker -> layer 0, all channels, 256 x 256, cells 2 x 2, colour A #FFFFFF, "
        "colour B #000000\n";
    for (const JsonValue& row : rows.items) {
        const std::string example = row["example"].text;
        SCOPED_TRACE(example);
        EXPECT_EQ(example.rfind(row["name"].text + " -> ", 0), 0u);
        VantorRun run;
        const std::vector<u8> bytes = Assemble(layers + example + "\n", &run);
        ASSERT_FALSE(bytes.empty()) << run.err;
        EXPECT_EQ(run.err, "");
        WriteBytes(OutputDir() / "example.bin", bytes);
        const std::string script = (OutputDir() / "example.bin").string();
        const VantorRun listing = RunVantor({"texture", "disasm", "--bits", "--script", script});
        ASSERT_EQ(listing.exit, 0) << listing.err;
        // The listing's last operation, without its offset, is the example.
        std::string last = listing.out.substr(listing.out.rfind(row["name"].text + " -> "));
        last.pop_back();
        EXPECT_EQ(last, example);
        const std::string picture = (OutputDir() / "example.png").string();
        const VantorRun render =
            RunVantor({"texture", "render", "--script", script, "-o", picture});
        EXPECT_EQ(render.exit, 0) << render.err;
    }
}

// Each mistake is found at its line and column, nothing is written and the exit
// code is 1.
TEST(VantorTextureAsm, MistakesNameTheirLineAndColumn) {
    const std::string plasma =
        "Plasma -> layer 0, all channels, 256 x 256, tiles 1 x 1, gradient 0: #000000, 255: "
        "#B0CCFF, ";
    const std::string checker16 =
        "Checker -> layer 0, all channels, 16 x 16, cells 1 x 1, colour A #FFFFFF, colour B "
        "#000000\n";
    struct Case {
        std::string text;
        const char* where; // line:column
        const char* message;
    } cases[] = {
        {plasma + "roughness 300, seed 103", "1:103", "roughness 300 is outside 0..255"},
        {plasma + "roughness 3", "1:104", "Plasma: the line ends before its seed"},
        {plasma + "roughness 3, seed 4, seed 5", "1:112",
         "Plasma: unexpected ', seed' after its last operand"},
        {plasma + "rough 3, seed 4", "1:93", "Plasma: expected 'roughness', found 'rough'"},
        {"Invert -> layer 0, all channels\nPlasm -> layer 0, all channels", "2:1",
         "no operation is called 'Plasm' (did you mean Plasma?)"},
        {"Invert -> layer 0, all channels\nFrobnicate -> layer 0, all channels", "2:1",
         "no operation is called 'Frobnicate' (vantor texture ops lists them)"},
        // A word of megabytes is cut in the message.
        {std::string(100000, 'X'), "1:1",
         "no operation is called 'XXXXXXXXXXXXXXXXXXXXXXXX...' (vantor texture ops lists them)"},
        {"Blur -> layer 0, all channels, passes 0000000000000000000256", "1:39",
         "passes 0000000000000000000256 is outside 0..255"},
        {"Invert -> layer 7, all channels", "1:17", "the target layer 7 is outside 0..5"},
        {"Invert -> layer 0, channels purple", "1:29",
         "expected red, green or blue after 'channels'"},
        {"Invert -> layer 0, channels red, red", "1:34", "red is named twice"},
        {"Invert -> layer 0, some channels", "1:20",
         "expected 'all channels', 'no channels' or 'channels' and their names, found 'some'"},
        {"Invert layer 0, all channels", "1:8", "Invert: expected '->', found 'layer'"},
        {"Checker -> layer 0, all channels, 16 x 12, cells 1 x 1", "1:40",
         "height 12 is not a power of two from 1 to 512"},
        {"Checker -> layer 0, all channels, 16 x 16, cells 1 x 17", "1:54",
         "cells 17 is outside 1..16"},
        {"Checker -> layer 0, all channels, 16 x 16, cells 1 x 1, colour A #FFFFF, colour B "
         "#000000",
         "1:66", "colour A needs six hex digits after '#'"},
        {"SineDistort -> layer 0, all channels, p1..p7 = 1, 2, 3", "1:55",
         "SineDistort: in p1..p7, expected ',', found the end of the line"},
        {"BlurVertical -> layer 0, all channels, window 0", "1:47", "window 0 is outside 1..255"},
        {"Shift -> layer 0, all channels, code 65536", "1:38", "code 65536 is outside 0..65535"},
        {"Noise -> layer 0, all channels, 8 x 8, gradient 0: #000000, seed x", "1:66",
         "expected seed (a number), found 'x'"},
        // The limits that follow from other operands or from the layers' sizes are
        // found on the line of their operation.
        {"Plasma -> layer 0, all channels, 4 x 4, tiles 8 x 1, gradient 0: #000000, roughness "
         "3, seed 4",
         "1:1", "Plasma tiles 8 x 1 do not fit a 4 x 4 layer (a tile of 0 pixels)"},
        {checker16 + "  Pixelate -> layer 0, all channels, exponent 5", "2:3",
         "Pixelate block 32 x 32 is larger than the 16 x 16 layer"},
        {"BumpEnvironment -> layer 0, all channels, source layer 3, depth 4", "1:1",
         "BumpEnvironment source layer 3 has no size yet"},
        // Bitmaps and their rows.
        {"Bitmap -> layer 0, all channels, 8 x 2, colour for 1-bits #000000, colour for 0-bits "
         "#FFFFFF, 3 bytes of bits",
         "1:95", "Bitmap: 8 x 2 takes 2 bytes of bits, not 3"},
        {"Bitmap -> layer 0, all channels, 4 x 2, colour for 1-bits #000000, colour for 0-bits "
         "#FFFFFF, 1 bytes of bits",
         "1:95", "Bitmap: width 4 is narrower than 8 pixels"},
        {"Bitmap -> layer 0, all channels, 8 x 2, colour for 1-bits #000000, colour for 0-bits "
         "#FFFFFF, 2 bytes of bits\n##..##..\n##..##.",
         "3:8", "a row of this Bitmap has 8 bits, not 7"},
        {"Bitmap -> layer 0, all channels, 8 x 1, colour for 1-bits #000000, colour for 0-bits "
         "#FFFFFF, 1 bytes of bits\n##..##..#",
         "2:9", "a row of this Bitmap has 8 bits, not more"},
        {"Bitmap -> layer 0, all channels, 8 x 1, colour for 1-bits #000000, colour for 0-bits "
         "#FFFFFF, 1 bytes of bits\n##..##..\n##..##..",
         "3:1", "Bitmap on line 1 has all its 1 rows already"},
        {"Invert -> layer 0, all channels\n#..#", "2:1",
         "a row of bits, but no Bitmap above it is waiting for one"},
        {"Invert -> layer 0, all channels\nlength 2", "2:1",
         "the length line belongs before the first operation"},
    };
    for (const Case& c : cases) {
        VantorRun run;
        EXPECT_TRUE(Assemble(c.text, &run).empty()) << c.text;
        EXPECT_EQ(run.exit, 1) << c.text;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vantor texture asm: " + (OutputDir() / "in.txt").string() + ":" +
                               c.where + ": " + c.message + "\n")
            << c.text;
        EXPECT_FALSE(fs::exists(OutputDir() / "out.bin")) << c.text;
    }
}

// A script asm can write but render would refuse for its work is written, with a
// warning on the line where the work passes the budget.
TEST(VantorTextureAsm, WarnsWhereTheWorkPassesTheBudget) {
    std::string text = "Checker -> layer 0, all channels, 512 x 512, cells 1 x 1, colour A "
                       "#FFFFFF, colour B #000000\n";
    for (int i = 0; i < 10; ++i) {
        text += "BlurVertical -> layer 0, all channels, window 255\n";
    }
    VantorRun run;
    const std::vector<u8> bytes = Assemble(text, &run);
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(bytes.size(), 4u + 10 + 10 * 3);
    // The line is one of the blurs' (which one follows from the estimates).
    const std::string where =
        "vantor texture asm: warning: " + (OutputDir() / "in.txt").string() + ":";
    ASSERT_EQ(run.err.rfind(where, 0), 0u) << run.err;
    const int line = std::stoi(run.err.substr(where.size()));
    EXPECT_GE(line, 3);
    EXPECT_LE(line, 11);
    EXPECT_NE(run.err.find(": BlurVertical: the estimated work passes the budget here ("),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("; render refuses the script without --no-budget\n"), std::string::npos)
        << run.err;
}

// A number is its value: leading zeros are not digits that make it too large.
TEST(VantorTextureAsm, LeadingZerosReadAsTheNumber) {
    VantorRun run;
    const std::vector<u8> bytes =
        Assemble("Blur -> layer 0, all channels, passes 0000000000000000001", &run);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(bytes, (std::vector<u8>{3, 0, 0, 0, 32, 0xE0, 1}));
}

} // namespace
