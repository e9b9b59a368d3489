/*
 * Checks the encoder against the decoder in both directions: bytes to operations to bytes for the
 * stored scripts, and operations to bytes to operations for random draws of every opcode. The
 * opcode table drives the random test and the comparison helper, so both follow the operand layout
 * the table gives. The remaining tests cover the edges: operations that must be refused with the
 * output left as it was, the length word in front of a script, and decoding that ends early.
 * Random draws come from a fixed seed, so a failure repeats on the next run.
 */
#include "texture/ScriptEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "texture/RandomOperation.h"
#include "texture/SplitMix.h"
#include "texture/StoredScripts.h"

namespace {

// Field by field over what op's row lays out; a description holds values the row
// does not read (a width on Flip), which the bytes cannot carry.
void ExpectSameOperands(const DecodedOperation& a, const DecodedOperation& b) {
    // The opcode must match before anything else, because it picks the table row that says which
    // members mean something. An ASSERT here returns from this helper only; the calling test goes
    // on.
    ASSERT_EQ(a.opcode, b.opcode);
    EXPECT_EQ(a.targetByte, b.targetByte);
    for (const OperandField& field : kOpcodeTable[a.opcode].Operands()) {
        SCOPED_TRACE(field.label);
        switch (field.kind) {
        case OperandKind::Size:
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.height, b.height);
            break;
        case OperandKind::Count:
            EXPECT_EQ(a.countAcross, b.countAcross);
            EXPECT_EQ(a.countDown, b.countDown);
            break;
        case OperandKind::Colour:
            EXPECT_EQ(a.colours[field.slot], b.colours[field.slot]);
            break;
        case OperandKind::Gradient:
            // Equal counts are needed before the loop, which uses a's count to index both key
            // arrays.
            ASSERT_EQ(a.gradient.keyCount, b.gradient.keyCount);
            for (int k = 0; k < a.gradient.keyCount; ++k) {
                // A key is four bytes, its position and three colour channels, so one memcmp
                // covers it and k in the message tells which key differs.
                EXPECT_EQ(std::memcmp(&a.gradient.keys[k], &b.gradient.keys[k], 4), 0) << k;
            }
            break;
        case OperandKind::Layer:
            EXPECT_EQ(a.source, b.source);
            break;
        case OperandKind::Bytes:
            // One Bytes field can stand for several consecutive entries of bytes, starting at
            // slot.
            for (int i = 0; i < field.repeat; ++i) {
                EXPECT_EQ(a.bytes[field.slot + i], b.bytes[field.slot + i]) << i;
            }
            break;
        case OperandKind::Word:
            EXPECT_EQ(a.word, b.word);
            break;
        case OperandKind::Bits: {
            // The picture holds one bit per pixel, so 16 x 16 takes 256 / 8 = 32 bytes. Either
            // side may point at more than that, so only the needed bytes are compared, and the two
            // asserts keep memcmp inside both buffers.
            const u32 bytes = u32(a.width) * u32(a.height) / 8;
            ASSERT_GE(a.bitBytes, bytes);
            ASSERT_GE(b.bitBytes, bytes);
            EXPECT_EQ(std::memcmp(a.bits, b.bits, bytes), 0);
            break;
        }
        }
    }
}

TEST(ScriptEncoder, StoredScriptsDecodeAndEncodeBackByteForByte) {
    for (const StoredScript& stored : kStoredScripts) {
        SCOPED_TRACE(stored.name);
        const std::vector<DecodedOperation> operations = DecodeScript(stored.bytes, stored.size);
        ASSERT_FALSE(operations.empty());
        std::vector<u8> bytes;
        ScriptError error;
        ASSERT_TRUE(EncodeScript(operations, bytes, &error)) << error.message;
        // The stored size counts the length word too. It has to match before the memcmp, which
        // reads that many bytes from both.
        ASSERT_EQ(bytes.size(), stored.size);
        EXPECT_EQ(std::memcmp(bytes.data(), stored.bytes, stored.size), 0);
    }
}

// Every opcode, drawn many times: the draws keep to the table's limits (the
// encoder accepts only what the decoder does), the bytes decode into the same
// operation at the length they take, and the plain bytes reach both ends of
// their ranges.
TEST(ScriptEncoder, RandomOperationsOfEveryOpcodeDecodeBackFromTheirBytes) {
    SplitMix random(9);
    for (int opcode = 0; opcode < kOpcodeCount; ++opcode) {
        const OpcodeInfo& row = kOpcodeTable[opcode];
        SCOPED_TRACE(row.name);
        // 256 and -1 lie outside what a byte can hold, so the first draw replaces both.
        std::vector<int> lowest(std::size_t(row.byteCount), 256), highest(lowest.size(), -1);
        for (int draw = 0; draw < 300; ++draw) {
            DecodedOperation op;
            op.opcode = u8(opcode);
            op.targetByte = DrawTargetByte(random);
            // 100 of the 300 draws pass 512 here and the other 200 pass 32.
            ASSERT_TRUE(DrawOperands(op, random, draw % 3 == 0 ? 512 : 32));
            std::vector<u8> bytes = {0xAB}; // the encoder appends
            ScriptError error;
            ASSERT_TRUE(EncodeOperation(op, bytes, &error)) << error.message;
            DecodedOperation back;
            // Decoding starts at offset 1, past the 0xAB that was there before, so the length
            // taken must be one less than the size of the vector.
            ASSERT_TRUE(DecodeOperation(bytes.data(), u32(bytes.size()), 1, nullptr, back, error))
                << error.message;
            EXPECT_EQ(back.length, bytes.size() - 1);
            ExpectSameOperands(op, back);
            for (int i = 0; i < row.byteCount; ++i) {
                lowest[std::size_t(i)] = std::min<int>(lowest[std::size_t(i)], op.bytes[i]);
                highest[std::size_t(i)] = std::max<int>(highest[std::size_t(i)], op.bytes[i]);
            }
        }
        for (const OperandField& field : row.Operands()) {
            if (field.kind == OperandKind::Bytes) {
                // Reaching both ends depends on the sequence drawn: another seed or a changed
                // order of draws can alter which values turn up in 300 tries.
                EXPECT_EQ(lowest[field.slot], field.minimum) << field.label;
                EXPECT_EQ(highest[field.slot], field.maximum) << field.label;
            }
        }
    }
}

// What the bytes cannot say, and what the decoder would refuse, is refused: the
// script keeps what it held and the error names the fault.
TEST(ScriptEncoder, RefusesWhatDoesNotDecodeBack) {
    // Builds a Plasma that encodes, so that a case can spoil one thing at a time. The counts stay
    // at their defaults, and the gradient runs from key 0 to key 1 at position 255.
    const auto plasma = [] {
        DecodedOperation op;
        op.opcode = 1;
        op.targetByte = 0xE0;
        op.width = op.height = 256;
        op.gradient.keyCount = 2;
        op.gradient.keys[1].position = 255;
        return op;
    };
    const u8 bits[8] = {};
    // change turns the valid Plasma into something to refuse, either by spoiling a member or by
    // starting again from a default operation. words is a part of the message that must appear,
    // which shows the refusal came for the intended reason.
    struct Case {
        const char* name;
        std::function<void(DecodedOperation&)> change;
        const char* words;
    } cases[] = {
        {"width not a power of two", [](DecodedOperation& op) { op.width = 96; }, "power of two"},
        {"height above 512", [](DecodedOperation& op) { op.height = 1024; }, "power of two"},
        {"no count", [](DecodedOperation& op) { op.countAcross = 0; }, "count outside 1..16"},
        {"count of 17", [](DecodedOperation& op) { op.countDown = 17; }, "count outside 1..16"},
        {"gradient of no keys", [](DecodedOperation& op) { op.gradient.keyCount = 0; },
         "gradient of 0 keys"},
        {"gradient of 17 keys", [](DecodedOperation& op) { op.gradient.keyCount = 17; },
         "more keys"},
        {"more tiles than pixels",
         [](DecodedOperation& op) {
             // Four pixels shared among eight tiles gives 4 / 8 = 0 in whole numbers.
             op.width = 4;
             op.countAcross = 8;
         },
         "a tile of 0 pixels"},
        {"target layer 6", [](DecodedOperation& op) { op.targetByte = 0xE6; }, "target layer 6"},
        {"opcode 35", [](DecodedOperation& op) { op.opcode = 35; }, "not an opcode"},
        {"colour with alpha",
         [](DecodedOperation& op) {
             op = DecodedOperation{};
             op.width = op.height = 8;
             // Bit 24 is the lowest bit above the 24 that hold the colour.
             op.colours[1] = 0x01000000u;
         },
         "bits above 23"},
        {"Pixelate exponent 10",
         [](DecodedOperation& op) {
             op = DecodedOperation{};
             op.opcode = 9;
             // The exponent gives a block side of 1 << 10 = 1024, more than the 512 a layer side
             // may have.
             op.bytes[0] = 10;
         },
         "exponent 10"},
        {"FlowBlur steps 0",
         [](DecodedOperation& op) {
             op = DecodedOperation{};
             // The steps byte is left at zero, which is the fault wanted here.
             op.opcode = 25;
         },
         "steps 0"},
        {"source layer 6",
         [](DecodedOperation& op) {
             op = DecodedOperation{};
             op.opcode = 23;
             op.source = 6;
         },
         "source layer 6"},
        {"Bitmap without bits",
         [](DecodedOperation& op) {
             op = DecodedOperation{};
             op.opcode = 4;
             op.width = op.height = 8;
         },
         "fewer bits"},
        {"Bitmap with too few bits",
         [&bits](DecodedOperation& op) {
             op = DecodedOperation{};
             op.opcode = 4;
             // 16 x 16 pixels need 32 bytes and only 8 are offered.
             op.width = op.height = 16;
             op.bits = bits;
             op.bitBytes = sizeof bits;
         },
         "fewer bits"},
        {"Bitmap narrower than 8",
         [&bits](DecodedOperation& op) {
             op = DecodedOperation{};
             op.opcode = 4;
             // 4 x 16 pixels are 64 bits, exactly the 8 bytes given, so the width is the only
             // thing left to refuse.
             op.width = 4;
             op.height = 16;
             op.bits = bits;
             op.bitBytes = sizeof bits;
         },
         "narrower than 8"},
    };
    std::vector<u8> good;
    // If the unchanged Plasma were refused, the cases built on it would pass for the wrong reason.
    ASSERT_TRUE(EncodeOperation(plasma(), good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedOperation op = plasma();
        c.change(op);
        std::vector<u8> script = {1, 2, 3};
        ScriptError error;
        EXPECT_FALSE(EncodeOperation(op, script, &error));
        EXPECT_EQ(script, (std::vector<u8>{1, 2, 3}));
        EXPECT_TRUE(error.failed);
        // The operation would have started after the three bytes already held, so the offset is 3.
        EXPECT_EQ(error.offset, 3u);
        EXPECT_NE(std::string(error.message).find(c.words), std::string::npos) << error.message;
    }
}

TEST(ScriptEncoder, EncodeScriptPutsTheLengthWordInFront) {
    DecodedOperation invert;
    invert.opcode = 20;
    invert.targetByte = 0xE1;
    DecodedOperation blur;
    blur.opcode = 32;
    blur.targetByte = 0xE0;
    blur.bytes[0] = 7;
    std::vector<u8> script;
    ASSERT_TRUE(EncodeScript(std::vector<DecodedOperation>{invert, blur}, script));
    // Invert takes 2 bytes and Blur 3, so the length word is 5, low byte first, and does not count
    // its own 4 bytes.
    EXPECT_EQ(script, (std::vector<u8>{5, 0, 0, 0, 20, 0xE1, 32, 0xE0, 7}));

    // A refused operation says where it would have begun.
    blur.bytes[0] = 0;
    blur.opcode = 33;
    ScriptError error;
    script.clear();
    EXPECT_FALSE(EncodeScript(std::vector<DecodedOperation>{invert, blur}, script, &error));
    // Invert was fine by itself, yet neither it nor the length word may remain once a later
    // operation is refused.
    EXPECT_TRUE(script.empty());
    // 4 bytes of length word and 2 of Invert put the refused operation at 6.
    EXPECT_EQ(error.offset, 6u);
}

TEST(ScriptEncoder, DecodeScriptStopsAtARefusedOperationOrTheEnd) {
    // Invert, Blur 7, then opcode 35.
    std::vector<u8> script = {9, 0, 0, 0, 20, 0xE1, 32, 0xE0, 7, 35, 0xE0, 0, 0};
    // The length 9 covers all three operations, so it is the refusal of opcode 35 that ends the
    // list at two.
    EXPECT_EQ(DecodeScript(script.data(), script.size()).size(), 2u);
    // The length word ends the script after Invert.
    script[0] = 2;
    // A length of 2 puts the end at 4 + 2 = 6, just where Blur would begin.
    EXPECT_EQ(DecodeScript(script.data(), script.size()).size(), 1u);
    // A length word beyond the bytes: as far as the bytes go.
    script[0] = 0xFF;
    // With 8 bytes given, Blur would need offsets 6 to 8 and the last one is missing, so only
    // Invert is returned.
    EXPECT_EQ(DecodeScript(script.data(), 8).size(), 1u);
    // Three bytes cannot hold the length word, so there is nothing to decode.
    EXPECT_TRUE(DecodeScript(script.data(), 3).empty());
}

} // namespace
