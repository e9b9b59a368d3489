/*
 * Builds scripts as raw bytes, runs them through TextureGenerator and checks the output stores,
 * layers, script offset and error record. Script puts the length word in front, SetScript accepts
 * or refuses the buffer, and then either Reset with single Steps or one Run carries it out. Step
 * returns true while operations remain; false means the end of the script or a fault, and
 * error.failed tells the two apart. Offsets count from the length word, so the first operation is
 * at 4. The last two tests decode operations without running them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/FuzzSeeds.h"
#include "texture/OpcodeTable.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

// A script from its operation bytes: the length word is put in front.
std::vector<u8> Script(std::vector<u8> operations) {
    // The length leaves out its own four bytes and is stored low byte first: a 10-byte operation
    // gives 0A 00 00 00 and a 14-byte script.
    const u32 length = u32(operations.size());
    std::vector<u8> script = {u8(length), u8(length >> 8), u8(length >> 16), u8(length >> 24)};
    for (u8 byte : operations) {
        script.push_back(byte);
    }
    return script;
}

// Checker 256 x 256 in layer 0 with the given target byte and colours A and B.
std::vector<u8> CheckerOp(u8 target, u32 a, u32 b) {
    // The size byte 0x11 holds two nibbles, each giving a side of 512 >> nibble, here 256. The top
    // three bits of the target byte select red, green and blue, and its low four bits name the
    // layer. Colours follow with red first, which makes 10 bytes.
    return {0x00,       target, 0x11,        0x00,       u8(a >> 16),
            u8(a >> 8), u8(a),  u8(b >> 16), u8(b >> 8), u8(b)};
}

std::vector<u8> Join(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(Step, ChannelMaskMergesIntoWhatTheOutputHeld) {
    TextureGenerator generator;
    // 0xE0 selects the three channels, 0xA0 is 0x80 for red plus 0x20 for blue, and 0x00 selects
    // none.
    const auto script =
        Script(Join({CheckerOp(0xE0, 0x102030, 0x102030), CheckerOp(0xA0, 0xAABBCC, 0xAABBCC),
                     CheckerOp(0x00, 0x777777, 0x777777)}));
    ASSERT_TRUE(generator.SetScript(script.data(), script.size()));
    generator.Reset();
    ASSERT_TRUE(generator.Step());
    EXPECT_EQ(generator.output[0][0], 0x102030u);
    ASSERT_TRUE(generator.Step());
    // Red and blue from the second checker, green kept from the first.
    EXPECT_EQ(generator.output[0][0], 0xAA20CCu);
    EXPECT_EQ(generator.layers[0].pixels[0], 0xAA20CCu);
    // No channel selected: the picture stays.
    EXPECT_FALSE(generator.Step());
    for (int i = 0; i < 256 * 256; ++i) {
        ASSERT_EQ(generator.output[0][i], 0xAA20CCu);
        ASSERT_EQ(generator.layers[0].pixels[i], 0xAA20CCu);
    }
    // The false from the third Step was the end of the script, not a fault.
    EXPECT_FALSE(generator.error.failed);
}

TEST(Step, MergeClearsAlphaAndUnselectedChannelsReadZeroAfterReset) {
    TextureGenerator generator;
    // Invert sets every alpha byte; Checker into green only over a cleared output.
    const auto script = Script(Join({CheckerOp(0x40, 0x123456, 0x123456), {0x14, 0xE0}}));
    ASSERT_TRUE(generator.SetScript(script.data(), script.size()));
    generator.Run();
    // Green alone gives 0x003400; inverting gives 0xFFCBFF, since 0xFF - 0x34 = 0xCB. The merge
    // clears the alpha byte, which would otherwise read 0xFF.
    EXPECT_EQ(generator.output[0][0], 0xFFCBFFu);
    EXPECT_EQ(generator.layers[0].pixels[0], 0xFFCBFFu);
}

TEST(Step, EmptyScriptRunsNothing) {
    TextureGenerator generator;
    const auto script = Script({});
    ASSERT_TRUE(generator.SetScript(script.data(), script.size()));
    generator.Reset();
    EXPECT_FALSE(generator.Step());
    // Reset leaves the offset just past the length word, and the empty script never moves it.
    EXPECT_EQ(generator.scriptOffset, 4u);
    EXPECT_EQ(generator.layers[0].width, 0);
    for (int i = 0; i < TextureLayer::kStorePixels; ++i) {
        ASSERT_EQ(generator.output[0][i], 0u);
    }
}

TEST(Step, PastTheEndChangesNothing) {
    TextureGenerator generator;
    generator.SetScript(SoftSpotScript);
    generator.Run();
    const u32 end = generator.scriptOffset;
    const u32 first = generator.output[0][128 * 256 + 128];
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(generator.Step());
    }
    EXPECT_EQ(generator.scriptOffset, end);
    EXPECT_EQ(generator.output[0][128 * 256 + 128], first);
    EXPECT_FALSE(generator.error.failed);
}

TEST(Step, WithoutAScriptReturnsFalse) {
    TextureGenerator generator;
    EXPECT_FALSE(generator.Step());
}

// Operations that break a limit end the run there: Step returns false, the
// offset stays on the operation, and the error names the byte and the fault.
TEST(Step, BadOperationsEndTheRun) {
    const std::vector<u8> flat = CheckerOp(0xE0, 0x808080, 0x808080); // 10 bytes at 4
    struct Case {
        const char* name;
        std::vector<u8> operations;
        // Counted from the start of the script with its length word. With flat in front the second
        // operation starts at 14: opcode 14, target byte 15, source layer 16, next operand 17. A
        // "past the end" fault names the start of the operand that does not fit, so seven bytes
        // wanted at 6 with three present reports 6.
        u32 errorByte;
        const char* words; // part of the message
    } cases[] = {
        {"opcode above 34", Join({flat, {35, 0xE0}}), 14, "opcode 35"},
        {"target layer above 5", {0x13, 0xE6}, 5, "target layer 6"},
        {"source layer above 5", Join({flat, {0x17, 0xE0, 0x06}}), 16, "source layer 6"},
        {"size nibble above 9", {0x00, 0xE0, 0xA1, 0, 0, 0, 0, 0, 0, 0}, 6, "size nibble 10"},
        {"gradient of no keys", {0x03, 0xE0, 0x11, 0x00, 0x05}, 7, "gradient of 0 keys"},
        {"gradient of 17 keys", {0x03, 0xE0, 0x11, 17}, 7, "gradient of 17 keys"},
        {"operation past the end", {0x07, 0xE0, 1, 2, 3}, 6, "past the end"},
        {"header past the end", Join({flat, {0x14}}), 14, "past the end"},
        {"gradient past the end", {0x03, 0xE0, 0x11, 0x02, 0, 0, 0, 0}, 8, "past the end"},
        {"blur window 0", Join({flat, {0x21, 0xE0, 0x00}}), 16, "window 0"},
        {"vertical window 0", Join({flat, {0x22, 0xE0, 0x00}}), 16, "window 0"},
        {"FlowBlur steps 0", Join({flat, {0x19, 0xE0, 0x00, 0x00}}), 17, "steps 0"},
        {"Pixelate block above the layer",
         {0x00, 0xE0, 0x55, 0, 0, 0, 0, 0, 0, 0, 0x09, 0xE0, 0x05},
         16,
         "larger than the 16 x 16"},
        {"Pixelate exponent above 9", Join({flat, {0x09, 0xE0, 0x0A}}), 16, "exponent 10"},
        {"Posterize above 8", Join({flat, {0x15, 0xE0, 0x09}}), 16, "bits 9"},
        {"Bitmap narrower than 8", {0x04, 0xE0, 0x71, 0, 0, 0, 0, 0, 0}, 6, "narrower than 8"},
        {"Plasma tiles above the side",
         {0x01, 0xE0, 0x95, 0x10, 0x01, 0x00, 0, 0, 0, 0x0F, 0x01},
         7,
         "a tile of 0 pixels"},
        {"BumpEnvironment from an unsized layer", Join({flat, {0x1A, 0xE0, 0x03, 0x04}}), 16,
         "source layer 3 has no size"},
    };
    // Seeds are numbered by place in the list, so a row added in the middle renames those after
    // it.
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureGenerator generator;
        const auto script = Script(c.operations);
        // Each refused script seeds the fuzzer at one of the checks.
        KeepSeed("texture_script", "refused_" + std::to_string(seed++), script);
        // The length word is right in these scripts, so SetScript takes them and the fault is left
        // for Step to find.
        ASSERT_TRUE(generator.SetScript(script.data(), script.size()));
        generator.Reset();
        int steps = 0;
        // The count only bounds the loop in case Step went on returning true; these scripts hold
        // at most two operations.
        while (generator.Step() && steps < 10) {
            ++steps;
        }
        ASSERT_TRUE(generator.error.failed);
        EXPECT_EQ(generator.error.offset, c.errorByte) << generator.error.message;
        EXPECT_NE(std::string(generator.error.message).find(c.words), std::string::npos)
            << generator.error.message;
        // Asking again runs nothing and fails again at the same place.
        const u32 stuck = generator.scriptOffset;
        EXPECT_FALSE(generator.Step());
        EXPECT_EQ(generator.scriptOffset, stuck);
        EXPECT_LT(stuck, script.size());
        // Run starts over and stops at the same operation.
        generator.Run();
        EXPECT_TRUE(generator.error.failed);
        EXPECT_EQ(generator.scriptOffset, stuck);
    }
}

TEST(Step, LimitsAtTheirEdgesAreAccepted) {
    const std::vector<u8> flat = CheckerOp(0xE0, 0x808080, 0x808080);
    const std::vector<std::vector<u8>> fine = {
        Join({flat, {0x21, 0xE0, 0x01}}), // window 1
        Join({flat, {0x15, 0xE0, 0x08}}), // Posterize 8
        Join({flat, {0x09, 0xE0, 0x08}}), // 256-pixel blocks on 256 x 256
        {0x04, 0xE0, 0x61, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
         0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // Bitmap 8 x 256...
                                                                               // 8 x 256 / 8 = 256
                                                                               // bytes
        {0x01, 0xE0, 0x99, 0x00, 0x01, 0x00, 0, 0, 0, 0x0F, 0x01},             // one tile of 1 x 1
        {
            0x03, 0xE0, 0x11, 16, 0,   0, 0,   0, 16,  0, 0,   0, 32,  0, 0,   0, 48,  0,
            0,    0,    64,   0,  0,   0, 80,  0, 0,   0, 96,  0, 0,   0, 112, 0, 0,   0,
            128,  0,    0,    0,  144, 0, 0,   0, 160, 0, 0,   0, 176, 0, 0,   0, 192, 0,
            0,    0,    208,  0,  0,   0, 224, 0, 0,   0, 255, 0, 0,   0, 9}, // 16 keys
    };
    for (std::size_t i = 0; i < fine.size(); ++i) {
        std::vector<u8> ops = fine[i];
        // The replacement goes by index, so the Bitmap has to stay fourth in the list.
        if (i == 3) {
            // Bitmap 8 wide (nibble 6) by 256 high (nibble 1): 256 bytes of bits.
            ops = {0x04, 0xE0, 0x61, 0, 0, 0, 0xFF, 0xFF, 0xFF};
            ops.resize(ops.size() + 256, 0xF0);
        }
        TextureGenerator generator;
        const auto script = Script(ops);
        ASSERT_TRUE(generator.SetScript(script.data(), script.size()));
        generator.Run();
        EXPECT_FALSE(generator.error.failed) << i << ": " << generator.error.message;
        // Ending exactly at the script's size shows that the decoded lengths add up to the bytes
        // present.
        EXPECT_EQ(generator.scriptOffset, script.size()) << i;
    }
}

TEST(SetScript, SizedFormRefusesALengthBeyondTheBuffer) {
    TextureGenerator generator;
    const auto good = Script(CheckerOp(0xE0, 1, 2));
    ASSERT_TRUE(generator.SetScript(good.data(), good.size()));
    // Low byte first, this claims 0x7FFFFFFF bytes of operations in a 6-byte buffer. The 2-byte
    // buffer below cannot even hold the length word.
    const u8 lying[] = {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0xE0};
    EXPECT_FALSE(generator.SetScript(lying, sizeof lying));
    const u8 tooShort[] = {0x00, 0x00};
    EXPECT_FALSE(generator.SetScript(tooShort, sizeof tooShort));
    // The earlier script stays.
    EXPECT_EQ(ScriptLength(generator.script), 10u);
    generator.Run();
    EXPECT_EQ(generator.output[0][0], 1u);
}

TEST(Disassembly, WritesOperationsInWords) {
    struct Case {
        const u8* script;
        u32 offset;
        const char* line;
    } cases[] = {
        {PaleBluePlasmaScript, 4,
         "Plasma -> layer 0, all channels, 256 x 256, tiles 1 x 1, gradient 0: #000000, 255: "
         "#B0CCFF, roughness 15, seed 103"},
        {RedWarpedPlasmaScript, 19,
         "SineDistort -> layer 0, all channels, p1..p7 = 115, 80, 210, 31, 226, 176, 13"},
        {BumpedBluePlasmaScript, 40,
         "BumpEnvironment -> layer 1, all channels, source layer 0, depth 4"},
        {TextPageScript, 4,
         "Bitmap -> layer 0, all channels, 256 x 256, colour for 1-bits #000000, colour for "
         "0-bits #FFFFFF, 8192 bytes of bits"},
    };
    for (const Case& c : cases) {
        DecodedOperation op;
        ScriptError error;
        // An operation in the middle of a script is decoded on its own, without those before it.
        // The buffer size passed is the length plus the 4 bytes of the length word.
        ASSERT_TRUE(
            DecodeOperation(c.script, ScriptLength(c.script) + 4, c.offset, nullptr, op, error));
        char line[512];
        FormatOperation(op, line, sizeof line);
        EXPECT_STREQ(line, c.line);
    }
    DecodedOperation op;
    op.opcode = 20;
    // 0x62 is 0x40 for green, 0x20 for blue and layer 2.
    op.targetByte = 0x62;
    char line[64];
    FormatOperation(op, line, sizeof line);
    EXPECT_STREQ(line, "Invert -> layer 2, channels green, blue");
    // The unused bit of the target byte is shown where it is set, so that the line
    // gives the byte back.
    op.targetByte = 0xF2;
    FormatOperation(op, line, sizeof line);
    EXPECT_STREQ(line, "Invert -> layer 2, all channels, bit 4");
}

TEST(OpcodeTable, LengthsFollowTheLayouts) {
    // Fixed lengths of every opcode without a gradient or bits, and the rules of those with.
    const int fixed[kOpcodeCount] = {10, -1, -1, -1, -1, -1, 3, 9, 4, 3, 4, 3, 4, 3, 2, 2, 3, 2,
                                     3,  2,  2,  3,  3,  3,  3, 4, 4, 4, 3, 6, 3, 3, 3, 3, 3};
    for (int opcode = 0; opcode < kOpcodeCount; ++opcode) {
        SCOPED_TRACE(kOpcodeTable[opcode].name);
        for (int keys : {1, 2, 16}) {
            std::vector<u8> ops = {u8(opcode), 0xE0};
            // Operands of 1 pass the limits of windows, steps and layers. The buffer of 8320 bytes
            // has room for the longest case, a 256 x 256 Bitmap of 9 + 8192 = 8201 bytes.
            ops.resize(64 + 4 * 16 + 8192, 0x01); // plenty of operand bytes, all 1
            if (opcode <= 5) {
                // Left at 0x01, the size would be 512 x 256, and a Bitmap's 16384 bytes of bits
                // would run past the buffer.
                ops[2] = 0x11; // 256 x 256
            } else if (opcode == 29) {
                ops[3] = 0x11; // Scatter's size follows its layer
            }
            const bool hasGradient = (opcode >= 1 && opcode <= 3) || opcode == 5;
            if (hasGradient) {
                // The key count follows the size byte in opcodes 2 and 3, but opcodes 1 and 5 have
                // a byte of counts between them.
                ops[opcode == 2 || opcode == 3 ? 3 : 4] = u8(keys);
            }
            DecodedOperation op;
            ScriptError error;
            ASSERT_TRUE(DecodeOperation(ops.data(), u32(ops.size()), 0, nullptr, op, error))
                << error.message;
            // The -1 entries, opcodes 1 to 5, are filled in by the switch below.
            int expected = fixed[opcode];
            switch (opcode) {
            case 1:
                // Seven bytes surround the keys: opcode, target, size, counts, key count,
                // roughness and seed. With 16 keys that is 71.
                expected = 7 + 4 * keys;
                break;
            case 2:
            case 3:
                expected = 5 + 4 * keys;
                break;
            case 4:
                expected = 9 + 256 * 256 / 8;
                break;
            case 5:
                expected = 11 + 4 * keys;
                break;
            }
            EXPECT_EQ(int(op.length), expected);
        }
    }
}

} // namespace
