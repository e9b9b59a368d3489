/*
 * Checks the stored texture scripts against one table of expected names, lengths, operations and
 * picture digests. The first test decodes the bytes without drawing; the next two play the same
 * scripts through a TextureGenerator, first step by step and then whole, and hash the pictures.
 * The last two check that a rerun repeats its picture and how the text page's bits turn into
 * pixels. Where a test goes through the table it keeps one generator, so a picture must come out
 * right whatever the script before it left behind.
 */
#include "texture/StoredScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerFixtures.h"
#include "support/FuzzSeeds.h"
#include "texture/OpcodeTable.h"
#include "texture/Texture.h"

namespace {

struct Expected {
    const char* name;
    // The script's own length word, which leaves out the four bytes in front of the operations: 15
    // here means 19 bytes stored.
    u32 length;
    std::vector<const char*> operations; // opcode names, in order
    // of output[0], 256 x 256, after Run; the text page's follows assets/textpage/
    unsigned long long digest;
};

const Expected kExpected[] = {
    {"PaleBluePlasmaScript", 15, {"Plasma"}, 0x2120fcef88261d83ull},
    {"SlatePlasmaScript", 15, {"Plasma"}, 0x3da94f79b51b3a5bull},
    {"SoftSpotScript", 16, {"RadialGradient", "Blur"}, 0x8024730238c36108ull},
    {"TextPageScript", 8201, {"Bitmap"}, 0xf515b83092f59beull},
    {"RedWarpedPlasmaScript", 24, {"Plasma", "SineDistort"}, 0xd3989d88ee10d28ull},
    {"DarkRedWarpedPlasmaScript", 24, {"Plasma", "SineDistort"}, 0x86776013ccceba46ull},
    {"BlueWhitePlasmaScript", 15, {"Plasma"}, 0xc5abb3e84a53f863ull},
    {"LayeredSinePlasmaScript",
     76,
     {"SinePlasma", "SineDistort", "Plasma", "Pixelate", "Plasma", "SineDistort", "Overlay",
      "Multiply"},
     0x7b8245c961182ddaull},
    {"GreyWhitePlasmaScript", 15, {"Plasma"}, 0x675a0d0bfb4dcbd9ull},
    {"BumpedBluePlasmaScript",
     48,
     {"Plasma", "Blur", "Plasma", "Blur", "BumpEnvironment", "Invert", "Sharpen", "Copy"},
     0xe05cc52db98cdffull},
};

TEST(StoredScripts, EachDecodesIntoItsOperationsAndEndsAtTheLength) {
    // A script added to the store without a row here fails at this count.
    ASSERT_EQ(std::size(kExpected), std::size_t(kStoredScriptCount));
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        const StoredScript* stored = FindStoredScript(expected.name);
        ASSERT_NE(stored, nullptr);
        KeepSeed("texture_script", stored->name,
                 std::vector<u8>(stored->bytes, stored->bytes + stored->size));
        EXPECT_EQ(ScriptLength(stored->bytes), expected.length);
        EXPECT_EQ(stored->size, expected.length + 4);
        const u32 end = expected.length + 4;
        u32 at = 4;
        std::size_t count = 0;
        DecodedOperation op;
        ScriptError error;
        while (at < end) {
            ASSERT_TRUE(DecodeOperation(stored->bytes, end, at, nullptr, op, error))
                << error.message;
            // Stops the test before an operation too many would index past the expected names.
            ASSERT_LT(count, expected.operations.size());
            EXPECT_STREQ(kOpcodeTable[op.opcode].name, expected.operations[count]);
            // Every stored operation writes all channels of layer 0 or 1.
            EXPECT_TRUE(op.targetByte == 0xE0 || op.targetByte == 0xE1);
            at += op.length;
            ++count;
        }
        // The lengths must add up exactly: for a single 15-byte operation, at goes from 4 to 19.
        EXPECT_EQ(at, end);
        EXPECT_EQ(count, expected.operations.size());
    }
}

TEST(StoredScripts, RunOneStepPerOperationAndBuildLayerZeroAt256) {
    TextureGenerator generator;
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        generator.SetScript(FindStoredScript(expected.name)->bytes);
        generator.Reset();
        // Starts at one because the Step that runs the last operation already returns false and is
        // not counted by the loop.
        std::size_t steps = 1;
        while (generator.Step()) {
            ++steps;
        }
        EXPECT_FALSE(generator.error.failed) << generator.error.message;
        EXPECT_EQ(steps, expected.operations.size());
        EXPECT_EQ(generator.scriptOffset, expected.length + 4);
        EXPECT_EQ(generator.layers[0].width, 256);
        EXPECT_EQ(generator.layers[0].height, 256);
    }
}

TEST(StoredScripts, PicturesMatchTheirGoldenDigests) {
    TextureGenerator generator;
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        generator.SetScript(FindStoredScript(expected.name)->bytes);
        generator.Run();
        const unsigned long long digest = Digest(generator.output[0], 256 * 256);
        // On a mismatch the message shows the digest as a literal in the form the table uses.
        EXPECT_EQ(digest, expected.digest) << std::hex << "0x" << digest << "ull";
        // The digest covers the top bytes too, but this loop names the first pixel where one is
        // not zero.
        for (int i = 0; i < 256 * 256; ++i) {
            ASSERT_EQ(generator.output[0][i] >> 24, 0u) << "alpha at " << i;
        }
    }
}

TEST(StoredScripts, RunningTwiceGivesThePictureAgain) {
    // The seeds are in the scripts, and Run rewinds and clears.
    TextureGenerator generator;
    generator.SetScript(LayeredSinePlasmaScript);
    generator.Run();
    // A copy, since the second Run draws into output[0] again.
    const std::vector<u32> first(generator.output[0], generator.output[0] + 256 * 256);
    generator.Run();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), generator.output[0]));
}

TEST(StoredScripts, TextPageIsLightTextOnADarkPage) {
    // The bitmap follows the 4-byte length and 9 bytes of operands, and fills the rest of the
    // script: 13 + 8192 = 8205 = 8201 + 4. One bit per pixel makes a row 32 bytes.
    const u8* bits = TextPageScript + 13;
    int set = 0;
    for (int i = 0; i < 8192; ++i) {
        set += __builtin_popcount(bits[i]);
    }
    // Mostly ground (1-bits), with a real amount of text.
    EXPECT_GT(set, 65536 * 3 / 4);
    EXPECT_LT(set, 65536 - 2000);
    // Text starts at the page's top left, which is stored last (the rows run from the
    // page's bottom up): the last rows hold 0-bits near the left edge, the first none.
    int topLeftText = 0, bottomLeftText = 0;
    // Counts 0-bits in an 8 x 8 corner: for y = 0 the bytes at 255 * 32 = 8160 and at 0.
    for (int y = 0; y < 8; ++y) {
        topLeftText += 8 - __builtin_popcount(bits[(255 - y) * 32]);
        bottomLeftText += 8 - __builtin_popcount(bits[y * 32]);
    }
    EXPECT_GT(topLeftText, 0);
    EXPECT_EQ(bottomLeftText, 0);

    TextureGenerator generator;
    generator.SetScript(TextPageScript);
    generator.Run();
    // 1-bits are drawn black, 0-bits white.
    const u32 first = generator.output[0][0];
    // The high bit of a byte is its leftmost pixel, so 0x80 of the first byte decides output pixel
    // 0.
    EXPECT_EQ(first, (bits[0] & 0x80) ? 0x000000u : 0xFFFFFFu);
}

} // namespace
