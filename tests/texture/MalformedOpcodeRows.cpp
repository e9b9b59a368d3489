// Built by the OpcodeTableChecks tests (tests/texture/CompileChecks.cmake): as it
// stands a well-formed table, which must build; with one of the macros below a
// table with one row broken in one way, which must not.

#include "texture/OpcodeTableChecks.h"

namespace {

using K = OperandKind;

// Gives the rows an operator address without needing a real operator. The check runs while
// compiling, so this body is never executed; what counts is that the pointer is not null. The two
// NO_OPERATOR rows put nullptr in its place. The rest of such a row is well formed, so only the
// missing operator can stop the build.
void Nothing(TextureLayer&, TextureLayer*, const DecodedOperation&) {}
// Fills the work column, which needs a function in a well-formed row: NO_WORK passes nullptr
// instead and must not build. It is not constexpr, so the static_assert can compare its address
// but cannot call it, and the 0 it returns plays no part in the result. Its parameter list has to
// match the table's function type, or the rows would fail for the wrong reason and the broken
// tables would seem to be refused correctly.
double Free(const DecodedOperation&, const LayerSizes&) {
    return 0;
}

// clang-format off
constexpr OpcodeInfo kTable[] = {
    {0, "Fine", {{K::Size, "size"}, {K::Colour, "colour"}, {K::Bytes, "p1..p8", 8}}, Nothing, nullptr, Free, "does nothing"},
#if defined(NINTH_BYTE)
    {1, "Wide", {{K::Bytes, "p1..p9", 9}}, Nothing, nullptr, Free, "does nothing"},
#elif defined(THIRD_COLOUR)
    {1, "Bright", {{K::Colour, "a"}, {K::Colour, "b"}, {K::Colour, "c"}}, Nothing, nullptr, Free, "does nothing"},
#elif defined(WRONG_NUMBER)
    {2, "Skipped", {}, Nothing, nullptr, Free, "does nothing"},
#elif defined(SECOND_GRADIENT)
    {1, "Twice", {{K::Gradient, "a"}, {K::Gradient, "b"}}, Nothing, nullptr, Free, "does nothing"},
#elif defined(BITS_BEFORE_SIZE)
    {1, "Early", {{K::Bits, "bits"}, {K::Size, "size"}}, Nothing, nullptr, Free, "does nothing"},
#elif defined(LIMITS_ON_A_LAYER)
    {1, "Limited", {{K::Layer, "source", 1, 0, 3}}, Nothing, nullptr, Free, "does nothing"},
#elif defined(EMPTY_RANGE)
    {1, "Empty", {{K::Bytes, "x", 1, 9, 3}}, Nothing, nullptr, Free, "does nothing"},
#elif defined(NO_LABEL)
    {1, "Unlabelled", {{K::Word}}, Nothing, nullptr, Free, "does nothing"},
#elif defined(NO_OPERATOR)
    {1, "Idle", {}, nullptr, nullptr, Free, "does nothing"},
#elif defined(NO_OPERATOR_WITH_OPERANDS)
    {1, "Idle", {{K::Word, "w"}}, nullptr, nullptr, Free, "does nothing"},
#elif defined(NO_NAME)
    {1, nullptr, {}, Nothing, nullptr, Free, "does nothing"},
#elif defined(SAME_NAME)
    {1, "Fine", {}, Nothing, nullptr, Free, "does nothing"},
#elif defined(NO_WORK)
    {1, "Unpriced", {{K::Word, "w"}}, Nothing, nullptr, nullptr, "does nothing"},
#elif defined(NO_ABOUT)
    {1, "Unexplained", {}, Nothing, nullptr, Free, ""},
#elif defined(RESIZE_WITHOUT_SOURCE)
    {1, "Orphan", {{K::Word, "w"}}, Nothing, nullptr, Free, "does nothing", Resize::LikeSource},
#elif defined(RESIZE_BESIDE_A_SIZE)
    {1, "Twice", {{K::Size, "size"}}, Nothing, nullptr, Free, "does nothing", Resize::QuarterTurns},
#elif defined(SEVENTH_OPERAND)
    {1, "Long", {{K::Bytes, "a"}, {K::Bytes, "b"}, {K::Bytes, "c"}, {K::Bytes, "d"}, {K::Bytes, "e"},
                 {K::Bytes, "f"}, {K::Bytes, "g"}}, Nothing, nullptr, Free, "does nothing"},
#endif
};
// clang-format on

static_assert(CheckOpcodeTable<kTable>());

} // namespace
