#pragma once

#include "base/IntTypes.h"
#include "texture/OpcodeTable.h"

// A script judged before it runs: the sizes its operations give the layers follow
// from their operands (the table's Resize rules), so every limit that Step checks,
// those that depend on the layers included, can be checked without running an
// operator, and the work of each operation can be estimated from the table's
// WorkEstimate of its row. A script from outside can so be refused before it
// takes minutes: a few hundred bytes of large blurs do.

// The layer sizes after op, from those before it, as Step leaves them.
void ApplyResize(const DecodedOperation& op, LayerSizes& sizes);

// The estimated nanoseconds of op on layers of these sizes: its row's estimate
// and the channel merge Step does after every operation.
double OperationWork(const DecodedOperation& op, const LayerSizes& before);

// Walks a script's operations in the order Step meets them, decoding each with
// the layer sizes the ones before it leave, without running any.
class ScriptWalk {
public:
    // script holds its 4-byte length word and at least the bytes that word
    // promises (what TextureGenerator::SetScript(script, size) accepts).
    explicit ScriptWalk(const u8* script);

    // The next operation, decoded and checked as Step would check it. False at
    // the end (error untouched) or at an operation Step would refuse (error
    // filled in, and the walk stays there).
    bool Next(DecodedOperation& op, ScriptError& error);

    u32 Offset() const { return offset; } // of the next operation
    u32 End() const { return end; }       // the length word + 4
    const LayerSizes& Sizes() const { return sizes; }
    double Work() const { return work; } // estimated nanoseconds so far

private:
    const u8* script;
    u32 end;
    u32 offset = 4;
    LayerSizes sizes = {};
    double work = 0;
};

// The estimated nanoseconds of a whole script; for scripts that run to the end,
// such as the stored ones.
double ScriptWork(const u8* script);

// The most work a script from outside may ask for: a hundred times the estimate
// of the costliest stored script, so that none of those is ever refused.
double WorkBudget();

enum class Review {
    Runs,       // every operation passes and the work stays within the budget
    Faulty,     // an operation Step would refuse
    OverBudget, // the work passes the budget at the operation error names
};

// Checks a script (as ScriptWalk takes it) before it runs, up to the first
// operation that Step would refuse or at which the estimated work passes budget;
// error says which and where. An infinite budget checks the limits alone.
Review ReviewScript(const u8* script, double budget, ScriptError& error);
