#pragma once

#include <cstddef>

#include "base/IntTypes.h"
#include "texture/ColorGradient.h"
#include "texture/TextureLayer.h"

// The texture language, one row per opcode: its name, the layout of its operands
// (which fixes its length) with their limits, and the operator it runs. Decoding,
// validation, the interpreter and the disassembler all read this table, so adding
// an operator is one row and one function.

enum class OperandKind : u8 {
    Size,     // one byte: width and height as 2^(9 - nibble), nibbles 0..9
    Count,    // one byte: two counts, each nibble + 1 (1..16)
    Colour,   // three bytes red, green, blue
    Gradient, // a key count 1..16 and that many keys of four bytes
    Layer,    // one byte: a source layer 0..5
    Bytes,    // `repeat` plain bytes, each within [minimum, maximum]
    Word,     // two bytes, low byte first
    Bits,     // width * height / 8 bytes of one-bit pixels (after a Size)
};

struct OperandField {
    OperandKind kind;
    const char* label;
    u8 repeat = 1;
    u8 minimum = 0;
    u8 maximum = 255;
};

// Why an operation cannot run, and where it starts.
struct ScriptError {
    bool failed = false;
    u32 offset = 0;
    char message[160] = {};
};

// One operation with its operands decoded in the order the table gives them.
struct DecodedOperation {
    u32 offset = 0; // of the opcode byte, from the start of the script
    u32 length = 0;
    u8 opcode = 0;
    u8 targetByte = 0;
    int width = 0; // the operation's size, when it has one
    int height = 0;
    u8 countAcross = 1;
    u8 countDown = 1;
    u32 colours[2] = {0, 0};
    ColorGradient gradient;
    u8 source = 0;
    u8 bytes[8] = {};
    int byteCount = 0;
    u16 word = 0;
    const u8* bits = nullptr;
    u32 bitBytes = 0;

    int TargetLayer() const { return targetByte & 15; }
};

// The picture sizes of the six layers as they stand before an operation, for the
// limits that depend on them.
struct LayerSizes {
    int width[6];
    int height[6];
};

using OperatorCall = void (*)(TextureLayer& target, TextureLayer* layers,
                              const DecodedOperation& op);
// Limits that involve more than one operand, or the layers; sizes is null when
// only the script is known (the disassembler).
using LimitCheck = bool (*)(const DecodedOperation& op, const LayerSizes* sizes,
                            ScriptError& error);

struct OpcodeInfo {
    const char* name;
    int operandCount;
    OperandField operands[6];
    OperatorCall run;
    LimitCheck check;
};

constexpr int kOpcodeCount = 35;
constexpr int kMaxLayerIndex = 5;
extern const OpcodeInfo kOpcodeTable[kOpcodeCount];

// Decodes the operation at offset of a script whose operations end at end
// (length word + 4) and checks every limit the table gives. With sizes, the
// limits that depend on the layers are checked too. On failure fills error.
bool DecodeOperation(const u8* script, u32 end, u32 offset, const LayerSizes* sizes,
                     DecodedOperation& op, ScriptError& error);

// The operation in words, as a line of the disassembly.
void FormatOperation(const DecodedOperation& op, char* text, std::size_t capacity);

// Reads the 32-bit little-endian length word at the start of a script.
u32 ScriptLength(const u8* script);
