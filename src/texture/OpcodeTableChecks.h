#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "texture/OpcodeTable.h"

// What the decoder, the disassembler and the encoder take for granted of every row
// of an opcode table, checked when the table is compiled:
//
//     static_assert(CheckOpcodeTable<kOpcodeTable>());
//
// A row that breaks one stops the build, naming the row's index (K) and the fault.

namespace opcode_checks {

constexpr int CountOf(const OpcodeInfo& row, OperandKind kind) {
    int count = 0;
    for (const OperandField& field : row.Operands()) {
        count += field.kind == kind ? 1 : 0;
    }
    return count;
}

// DecodedOperation holds one size, one count pair, one gradient, one source, one
// word and one run of bits.
constexpr bool SingleOperandsAppearOnce(const OpcodeInfo& row) {
    for (OperandKind kind : {OperandKind::Size, OperandKind::Count, OperandKind::Gradient,
                             OperandKind::Layer, OperandKind::Word, OperandKind::Bits}) {
        if (CountOf(row, kind) > 1) {
            return false;
        }
    }
    return true;
}

// The number of bit bytes follows from the size.
constexpr bool BitsFollowASize(const OpcodeInfo& row) {
    bool sized = false;
    for (const OperandField& field : row.Operands()) {
        if (field.kind == OperandKind::Bits && !sized) {
            return false;
        }
        sized = sized || field.kind == OperandKind::Size;
    }
    return true;
}

// The decoder reads a repeat and limits only for plain bytes; anywhere else they
// would be ignored without a word.
constexpr bool LimitsOnlyOnBytes(const OpcodeInfo& row) {
    for (const OperandField& field : row.Operands()) {
        const bool plain = field.repeat == 1 && field.minimum == 0 && field.maximum == 255;
        if (field.kind != OperandKind::Bytes && !plain) {
            return false;
        }
    }
    return true;
}

constexpr bool BytesHaveARepeatAndARange(const OpcodeInfo& row) {
    for (const OperandField& field : row.Operands()) {
        if (field.kind == OperandKind::Bytes &&
            (field.repeat < 1 || field.minimum > field.maximum)) {
            return false;
        }
    }
    return true;
}

constexpr bool OperandsHaveLabels(const OpcodeInfo& row) {
    for (const OperandField& field : row.Operands()) {
        if (field.label == nullptr) {
            return false;
        }
    }
    return true;
}

constexpr bool SameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        return false; // a row without a name has its own message
    }
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

template <const auto& Table, int K> constexpr bool CheckRow() {
    constexpr const OpcodeInfo& row = Table[K];
    static_assert(row.opcode == K, "row K of the opcode table must carry opcode number K");
    static_assert(row.name != nullptr, "every opcode row needs a name");
    static_assert(row.about != nullptr && row.about[0] != '\0',
                  "every opcode row needs a line on what it does (vantor texture ops prints it)");
    static_assert(row.resize != Resize::LikeSource || CountOf(row, OperandKind::Layer) == 1,
                  "a row that takes its source's size needs a Layer operand");
    static_assert(row.resize == Resize::BySizeOperand || CountOf(row, OperandKind::Size) == 0,
                  "a row with a Size operand gives that size; it cannot also resize otherwise");
    static_assert(OperandsHaveLabels(row),
                  "every operand needs a label (the disassembly prints it)");
    static_assert(row.colourCount <= int(std::extent_v<decltype(DecodedOperation::colours)>),
                  "the row lists more Colour operands than DecodedOperation::colours holds");
    static_assert(row.byteCount <= int(std::extent_v<decltype(DecodedOperation::bytes)>),
                  "the row lists more plain bytes than DecodedOperation::bytes holds");
    static_assert(SingleOperandsAppearOnce(row),
                  "the row lists a Size, Count, Gradient, Layer, Word or Bits operand twice; "
                  "DecodedOperation holds one of each");
    static_assert(BitsFollowASize(row), "a Bits operand needs a Size before it");
    static_assert(BytesHaveARepeatAndARange(row),
                  "a Bytes operand needs a repeat of at least 1 and minimum <= maximum");
    static_assert(LimitsOnlyOnBytes(row), "only Bytes operands take a repeat or limits");
    return true;
}

template <const auto& Table, std::size_t... K> constexpr bool CheckRows(std::index_sequence<K...>) {
    return (CheckRow<Table, int(K)>() && ...);
}

template <const auto& Table> constexpr bool NamesAreDistinct() {
    for (std::size_t i = 0; i < std::size(Table); ++i) {
        for (std::size_t j = i + 1; j < std::size(Table); ++j) {
            if (SameText(Table[i].name, Table[j].name)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace opcode_checks

template <const auto& Table> constexpr bool CheckOpcodeTable() {
    static_assert(opcode_checks::CheckRows<Table>(std::make_index_sequence<std::size(Table)>{}));
    static_assert(opcode_checks::NamesAreDistinct<Table>(), "two opcode rows share a name");
    return true;
}
