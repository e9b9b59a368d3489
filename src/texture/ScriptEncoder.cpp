/*
 * Packs decoded operations into script bytes by walking the operand fields of the opcode's table
 * row, and unpacks them again with the decoder. Each operation is appended to the caller's buffer
 * and decoded back from there, and a refusal at either stage cuts the buffer to its former length.
 * A whole script grows in a buffer of its own, so a failure part way leaves the caller's bytes
 * alone.
 */
#include "texture/ScriptEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Always returns false, so a caller can refuse in one statement. The table is indexed only below
// kOpcodeCount; other opcodes are reported by number.
bool Refuse(ScriptError* error, const DecodedOperation& op, const char* fault) {
    if (error != nullptr) {
        error->failed = true;
        if (op.opcode < kOpcodeCount) {
            std::snprintf(error->message, sizeof error->message, "%s: %s",
                          kOpcodeTable[op.opcode].name, fault);
        } else {
            std::snprintf(error->message, sizeof error->message, "opcode %u: %s", op.opcode, fault);
        }
    }
    return false;
}

// The nibble of a side of 2^(9 - nibble) pixels, or -1 for a side the size byte
// cannot give.
int SideNibble(int side) {
    for (int nibble = 0; nibble <= 9; ++nibble) {
        if (side == 1 << (9 - nibble)) {
            return nibble;
        }
    }
    return -1;
}

bool PutOperands(const DecodedOperation& op, std::vector<u8>& out, ScriptError* error) {
    for (const OperandField& field : kOpcodeTable[op.opcode].Operands()) {
        switch (field.kind) {
        case OperandKind::Size: {
            const int a = SideNibble(op.width), b = SideNibble(op.height);
            if (a < 0 || b < 0) {
                return Refuse(error, op, "size is not a power of two from 1 to 512");
            }
            // Width goes in the high nibble: 256 x 64 gives nibbles 1 and 3, so 0x13.
            out.push_back(u8(a << 4 | b));
            break;
        }
        case OperandKind::Count:
            if (op.countAcross < 1 || op.countAcross > 16 || op.countDown < 1 ||
                op.countDown > 16) {
                return Refuse(error, op, "count outside 1..16");
            }
            // Stored less one so that 16 fits a nibble: 16 across and 1 down give 0xF0.
            out.push_back(u8((op.countAcross - 1) << 4 | (op.countDown - 1)));
            break;
        case OperandKind::Colour: {
            const u32 colour = op.colours[field.slot];
            if (colour > 0xFFFFFFu) {
                return Refuse(error, op, "colour with bits above 23");
            }
            // High byte first, unlike the Word operand below, which goes low byte first.
            out.insert(out.end(), {u8(colour >> 16), u8(colour >> 8), u8(colour)});
            break;
        }
        case OperandKind::Gradient:
            // Checked before the loop, which would otherwise read past the keys.
            if (op.gradient.keyCount > ColorGradient::kMaxKeys) {
                return Refuse(error, op, "gradient of more keys than it holds");
            }
            out.push_back(op.gradient.keyCount);
            for (int i = 0; i < op.gradient.keyCount; ++i) {
                const GradientKey& key = op.gradient.keys[i];
                out.insert(out.end(), {key.position, key.red, key.green, key.blue});
            }
            break;
        case OperandKind::Layer:
            out.push_back(op.source);
            break;
        case OperandKind::Bytes:
            out.insert(out.end(), op.bytes + field.slot, op.bytes + field.slot + field.repeat);
            break;
        case OperandKind::Word:
            out.insert(out.end(), {u8(op.word), u8(op.word >> 8)});
            break;
        case OperandKind::Bits: {
            // One bit per pixel: 64 x 64 takes 512 bytes. A 2 x 2 size rounds down to 0 bytes, yet
            // null bits are still refused.
            const u32 bytes = u32(op.width) * u32(op.height) / 8;
            if (op.bits == nullptr || op.bitBytes < bytes) {
                return Refuse(error, op, "fewer bits than width x height / 8");
            }
            out.insert(out.end(), op.bits, op.bits + bytes);
            break;
        }
        }
    }
    return true;
}

} // namespace

bool EncodeOperation(const DecodedOperation& op, std::vector<u8>& script, ScriptError* error) {
    const std::size_t start = script.size();
    if (error != nullptr) {
        error->offset = u32(start);
    }
    if (op.opcode >= kOpcodeCount) {
        return Refuse(error, op, "not an opcode of the table");
    }
    script.push_back(op.opcode);
    script.push_back(op.targetByte);
    // Every limit is the decoder's to judge, so the two cannot drift apart.
    DecodedOperation check;
    ScriptError fault;
    // Decoding starts at the new bytes alone, with null layer sizes, so limits that depend on the
    // layers are not checked. If PutOperands refuses, the decoder does not run and the message
    // from Refuse stands.
    if (!PutOperands(op, script, error) ||
        !DecodeOperation(script.data() + start, u32(script.size() - start), 0, nullptr, check,
                         fault)) {
        if (fault.failed && error != nullptr) {
            error->failed = true;
            // Only the message is taken over: the decoder counted from the operation's own start,
            // while error already holds the offset within the whole buffer.
            std::memcpy(error->message, fault.message, sizeof error->message);
        }
        // Removes the opcode, the target byte and whatever operands went in before the refusal.
        script.resize(start);
        return false;
    }
    return true;
}

bool EncodeScript(std::span<const DecodedOperation> operations, std::vector<u8>& script,
                  ScriptError* error) {
    // Room for the length word, known only at the end; it also makes the first operation's error
    // offset 4.
    std::vector<u8> bytes(4, 0);
    for (const DecodedOperation& op : operations) {
        if (!EncodeOperation(op, bytes, error)) {
            return false;
        }
    }
    const u32 length = u32(bytes.size() - 4);
    for (int i = 0; i < 4; ++i) {
        // Low byte first: a length of 300 becomes 2C 01 00 00.
        bytes[std::size_t(i)] = u8(length >> (8 * i));
    }
    script.insert(script.end(), bytes.begin(), bytes.end());
    return true;
}

std::vector<DecodedOperation> DecodeScript(const u8* script, std::size_t size) {
    std::vector<DecodedOperation> operations;
    if (size < 4) {
        return operations;
    }
    // The length word does not count itself, hence the 4. A word promising 100 bytes in a buffer
    // of 50 gives an end of 50.
    const u32 end =
        u32(std::min<std::size_t>({std::size_t(ScriptLength(script)) + 4, size, 0xFFFFFFFFu}));
    DecodedOperation op;
    ScriptError error;
    for (u32 at = 4; at < end && DecodeOperation(script, end, at, nullptr, op, error);
         at += op.length) {
        operations.push_back(op);
    }
    return operations;
}
