#pragma once

#include <cstddef>
#include <span>

#include "base/IntTypes.h"
#include "texture/ColorGradient.h"
#include "texture/TextureLayer.h"

// The texture language, one row per opcode: its number, its name, the layout of its
// operands (which fixes its length) with their limits, the operator it runs, what
// it costs and how it sizes its target, and a line on what it does. Decoding,
// validation, the interpreter, the disassembler, the encoder, the work estimate
// and the tool's listing of the language all read this table, so adding an
// operator is one row and one function. The rows are constant expressions, and
// OpcodeTableChecks.h refuses at compile time a row that the decoder could not
// hold.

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
    OperandKind kind = OperandKind::Bytes;
    const char* label = nullptr;
    u8 repeat = 1;
    u8 minimum = 0;
    u8 maximum = 255;
    // Where a Colour lands in DecodedOperation::colours, or the first byte of a
    // Bytes operand in DecodedOperation::bytes. The row sets it from the operands
    // before this one.
    u8 slot = 0;
};

// Why an operation cannot run, and where it starts.
struct ScriptError {
    bool failed = false;
    u32 offset = 0;
    char message[160] = {};
};

// One operation with its operands decoded in the order the table gives them; the
// description the encoder writes back as bytes.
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
    u16 word = 0;
    const u8* bits = nullptr; // at least width * height / 8 bytes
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

// The time an operation will take, in nanoseconds of the machine the table was
// measured on, from its operands and the layer sizes before it: what the rows'
// estimates grow with is what the operators' loops run over, so a script can be
// priced before it runs (ScriptReview.h). Every row has one.
using WorkEstimate = double (*)(const DecodedOperation& op, const LayerSizes& before);

// How an operation leaves its target's size, so that the sizes (and the limits
// that depend on them) follow from the operands without running the script.
enum class Resize : u8 {
    BySizeOperand, // a row with a Size operand gives its target that size; others keep it
    LikeSource,    // the target takes the source layer's size
    QuarterTurns,  // width and height trade places after an odd number of quarter turns
};

// What a row without operands gives in place of its list: `{}`.
struct NoOperands {};

struct OpcodeInfo {
    static constexpr int kMaxOperands = 6;

    template <std::size_t N>
    constexpr OpcodeInfo(u8 opcode, const char* name, const OperandField (&fields)[N],
                         OperatorCall run, LimitCheck check, WorkEstimate work, const char* about,
                         Resize resize = Resize::BySizeOperand)
        : opcode(opcode), name(name), operandCount(int(N)), run(run), check(check), work(work),
          about(about), resize(resize) {
        static_assert(N <= kMaxOperands,
                      "the row lists more operands than OpcodeInfo::operands holds");
        for (std::size_t k = 0; k < N; ++k) {
            operands[k] = fields[k];
            if (fields[k].kind == OperandKind::Colour) {
                operands[k].slot = u8(colourCount);
                colourCount += 1;
            } else if (fields[k].kind == OperandKind::Bytes) {
                operands[k].slot = u8(byteCount);
                byteCount += fields[k].repeat;
            }
        }
    }
    constexpr OpcodeInfo(u8 opcode, const char* name, NoOperands, OperatorCall run,
                         LimitCheck check, WorkEstimate work, const char* about,
                         Resize resize = Resize::BySizeOperand)
        : opcode(opcode), name(name), run(run), check(check), work(work), about(about),
          resize(resize) {}
    // Every row has an operator and a work estimate: one that gives nullptr for
    // either does not build.
    template <std::size_t N>
    OpcodeInfo(u8, const char*, const OperandField (&)[N], std::nullptr_t, LimitCheck, WorkEstimate,
               const char*, Resize = Resize::BySizeOperand) = delete;
    OpcodeInfo(u8, const char*, NoOperands, std::nullptr_t, LimitCheck, WorkEstimate, const char*,
               Resize = Resize::BySizeOperand) = delete;
    template <std::size_t N>
    OpcodeInfo(u8, const char*, const OperandField (&)[N], OperatorCall, LimitCheck, std::nullptr_t,
               const char*, Resize = Resize::BySizeOperand) = delete;
    OpcodeInfo(u8, const char*, NoOperands, OperatorCall, LimitCheck, std::nullptr_t, const char*,
               Resize = Resize::BySizeOperand) = delete;

    constexpr std::span<const OperandField> Operands() const {
        return {operands, std::size_t(operandCount)};
    }

    u8 opcode;
    const char* name;
    OperandField operands[kMaxOperands] = {};
    // Derived from the list: how many operands, colours and plain bytes it holds.
    int operandCount = 0;
    int colourCount = 0;
    int byteCount = 0;
    OperatorCall run;
    LimitCheck check;
    WorkEstimate work;
    const char* about; // what the operator does, in a line, with what its operands mean
    Resize resize;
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
