/*
 * Prices a texture script before it runs: a walk decodes one operation at a time, adds its
 * estimated nanoseconds and carries the layer sizes forward, with no operator called. The budget
 * is a multiple of the costliest stored script, priced by the same walk.
 */
#include "texture/ScriptReview.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "texture/StoredScripts.h"

namespace {

// What Step costs around any operator, measured as the work estimates of the
// table are: decoding and the call (with the caches as a script leaves them, which
// on layers of a pixel or two is most of the time), and the merge of the selected
// channels into the output store over the target's pixels after the operator.
constexpr double kOperationNanos = 500.0;
constexpr double kMergeNanosPerPixel = 0.4;

constexpr double kBudgetTimesCostliestStoredScript = 100.0;

} // namespace

void ApplyResize(const DecodedOperation& op, LayerSizes& sizes) {
    const OpcodeInfo& row = kOpcodeTable[op.opcode];
    int& width = sizes.width[op.TargetLayer()];
    int& height = sizes.height[op.TargetLayer()];
    switch (row.resize) {
    case Resize::BySizeOperand:
        for (const OperandField& field : row.Operands()) {
            if (field.kind == OperandKind::Size) {
                width = op.width;
                height = op.height;
            }
        }
        break;
    case Resize::LikeSource:
        width = sizes.width[op.source];
        height = sizes.height[op.source];
        break;
    case Resize::QuarterTurns:
        // The byte holds the number of quarter turns less one: 0 and 2 (one and three turns) swap
        // the sides, 1 and 3 keep them.
        if ((op.bytes[0] + 1) % 4 % 2 == 1) {
            std::swap(width, height);
        }
        break;
    }
}

double OperationWork(const DecodedOperation& op, const LayerSizes& before) {
    LayerSizes after = before;
    ApplyResize(op, after);
    // The merge covers the target at its new size, while the row's estimate takes the sizes
    // before. A 256 x 256 result costs 500 + 65536 * 0.4 = 26714.4 ns plus the row's work.
    const double merged =
        double(after.width[op.TargetLayer()]) * double(after.height[op.TargetLayer()]);
    return kOperationNanos + merged * kMergeNanosPerPixel +
           kOpcodeTable[op.opcode].work(op, before);
}

ScriptWalk::ScriptWalk(const u8* script) : script(script), end(ScriptLength(script) + 4) {}

bool ScriptWalk::Next(DecodedOperation& op, ScriptError& error) {
    // The end also returns false but leaves error untouched, so callers tell it from a decoding
    // failure by error.failed.
    if (offset >= end) {
        return false;
    }
    if (!DecodeOperation(script, end, offset, &sizes, op, error)) {
        return false;
    }
    // Price first, resize second: the estimate needs the sizes this operation finds, the next
    // decode those it leaves.
    work += OperationWork(op, sizes);
    ApplyResize(op, sizes);
    offset += op.length;
    return true;
}

// A script that stops decoding is priced up to that point, and the error is dropped.
double ScriptWork(const u8* script) {
    ScriptWalk walk(script);
    DecodedOperation op;
    ScriptError error;
    while (walk.Next(op, error)) {
    }
    return walk.Work();
}

double WorkBudget() {
    // Worked out on the first call and kept.
    static const double budget = [] {
        double costliest = 0;
        for (const StoredScript& stored : kStoredScripts) {
            costliest = std::max(costliest, ScriptWork(stored.bytes));
        }
        return kBudgetTimesCostliestStoredScript * costliest;
    }();
    return budget;
}

Review ReviewScript(const u8* script, double budget, ScriptError& error) {
    ScriptWalk walk(script);
    DecodedOperation op;
    // Cleared so that an old failure cannot turn a clean end into Faulty.
    error = ScriptError{};
    while (walk.Next(op, error)) {
        if (walk.Work() > budget) {
            error.failed = true;
            error.offset = op.offset;
            std::snprintf(error.message, sizeof error.message,
                          "%s: the estimated work passes the budget here (%.2f s by the end of "
                          "this operation, %.2f s allowed)",
                          kOpcodeTable[op.opcode].name, walk.Work() * 1e-9, budget * 1e-9);
            return Review::OverBudget;
        }
    }
    return error.failed ? Review::Faulty : Review::Runs;
}
