/*
 * Fills operations with random operands by walking the rows of the opcode table. DrawOperation
 * picks an opcode and a target byte, DrawOperands goes through the row's operand list, and
 * DrawOperand draws a single field by its kind. The random choices come from the caller's
 * SplitMix, so a generator in the same state gives the same operation again. What the calls share
 * besides the table is a constant pool of bytes that bit pictures point into.
 */
#include "texture/RandomOperation.h"

#include <algorithm>
#include <array>

namespace {

// Room for the bits of a 512 x 512 picture from any offset in its first half.
constexpr int kPoolBytes = 65536;

// Built on the first call from a fixed seed and kept until the process ends, so pointers into it
// stay valid and an offset names the same bits in every run.
const u8* BitPool() {
    static const std::array<u8, kPoolBytes> pool = [] {
        std::array<u8, kPoolBytes> bytes{};
        SplitMix random(0xB175);
        for (u8& byte : bytes) {
            byte = u8(random.Next() >> 56);
        }
        return bytes;
    }();
    return pool.data();
}

// Rounds down to a power of two: 512 gives 9, 100 gives 6 (64), and 1 or less gives 0.
int Log2(int side) {
    int n = 0;
    while ((2 << n) <= side) {
        ++n;
    }
    return n;
}

void DrawBits(DecodedOperation& op, SplitMix& random) {
    // The largest offset, 32767, still leaves 32769 bytes, and a 512 x 512 picture reads 512 * 512
    // / 8 = 32768.
    const int offset = random.Between(0, kPoolBytes / 2 - 1);
    op.bits = BitPool() + offset;
    op.bitBytes = u32(kPoolBytes - offset);
}

// Distinct rising positions; half the ramps have two keys, and most ramps of more
// than one key run from 0 to 255 as the stored ones do.
void DrawGradient(ColorGradient& gradient, SplitMix& random) {
    const int count = random.Chance(50) ? 2 : random.Between(1, ColorGradient::kMaxKeys);
    int positions[ColorGradient::kMaxKeys];
    int drawn = 0;
    while (drawn < count) {
        const int p = random.Between(0, 255);
        if (std::find(positions, positions + drawn, p) == positions + drawn) {
            positions[drawn++] = p;
        }
    }
    std::sort(positions, positions + count);
    // Sorted distinct positions have their second at 1 or more and their last but one at 254 or
    // less, so moving the ends to 0 and 255 keeps them rising.
    if (count >= 2 && random.Chance(80)) {
        positions[0] = 0;
        positions[count - 1] = 255;
    }
    gradient.keyCount = u8(count);
    for (int k = 0; k < count; ++k) {
        gradient.keys[k] = {u8(positions[k]), u8(random.Between(0, 255)),
                            u8(random.Between(0, 255)), u8(random.Between(0, 255))};
    }
}

u8 DrawByte(const OperandField& field, SplitMix& random) {
    const int edge = random.Between(1, 10);
    if (edge == 1) {
        return field.minimum;
    }
    if (edge == 2) {
        return field.maximum;
    }
    return u8(random.Between(field.minimum, field.maximum));
}

bool ReadsBits(const OpcodeInfo& row) {
    for (const OperandField& field : row.Operands()) {
        if (field.kind == OperandKind::Bits) {
            return true;
        }
    }
    return false;
}

} // namespace

u8 DrawTargetByte(SplitMix& random) {
    const int layer = random.Between(0, kMaxLayerIndex);
    // The mask sits in the top three bits and may be empty: mask 5 on layer 2 gives 0xA0 | 2 =
    // 0xA2.
    const int channels = random.Chance(60) ? 0xE0 : random.Between(0, 7) << 5;
    return u8(channels | layer);
}

void DrawOperand(DecodedOperation& op, int field, SplitMix& random, int largestSide) {
    const OpcodeInfo& row = kOpcodeTable[op.opcode];
    const OperandField& operand = row.operands[field];
    switch (operand.kind) {
    case OperandKind::Size: {
        const int most = Log2(std::clamp(largestSide, 1, 512));
        // Eight across makes each bit row whole bytes. The max below keeps the range valid when
        // largestSide is under 8; such a row is then still 8 wide.
        const int least = ReadsBits(row) ? 3 : 0;
        op.width = 1 << random.Between(least, std::max(least, most));
        op.height = 1 << random.Between(0, most);
        // Bits that op held for a smaller picture could be too short for the new size, so they are
        // replaced along with it.
        if (ReadsBits(row)) {
            DrawBits(op, random);
        }
        break;
    }
    case OperandKind::Count:
        op.countAcross = u8(random.Between(1, 16));
        op.countDown = u8(random.Between(1, 16));
        break;
    case OperandKind::Colour:
        op.colours[operand.slot] = u32(random.Next() >> 40);
        break;
    case OperandKind::Gradient:
        DrawGradient(op.gradient, random);
        break;
    case OperandKind::Layer:
        op.source = u8(random.Between(0, kMaxLayerIndex));
        break;
    case OperandKind::Bytes:
        for (int i = 0; i < operand.repeat; ++i) {
            op.bytes[operand.slot + i] = DrawByte(operand, random);
        }
        break;
    case OperandKind::Word:
        op.word = u16(random.Between(0, 0xFFFF));
        break;
    case OperandKind::Bits:
        DrawBits(op, random);
        break;
    }
}

bool DrawOperands(DecodedOperation& op, SplitMix& random, int largestSide) {
    const OpcodeInfo& row = kOpcodeTable[op.opcode];
    ScriptError error;
    for (int attempt = 0; attempt < 64; ++attempt) {
        for (int k = 0; k < row.operandCount; ++k) {
            DrawOperand(op, k, random, largestSide);
        }
        if (row.check == nullptr || row.check(op, nullptr, error)) {
            return true;
        }
    }
    return false;
}

DecodedOperation DrawOperation(SplitMix& random, int largestSide) {
    DecodedOperation op;
    do {
        // Clears what a rejected opcode drew, which the next row might not overwrite.
        op = DecodedOperation{};
        op.opcode = u8(random.Between(0, kOpcodeCount - 1));
        op.targetByte = DrawTargetByte(random);
    } while (!DrawOperands(op, random, largestSide));
    return op;
}
