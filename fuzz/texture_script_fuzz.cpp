// Runs texture scripts through the interpreter: it must end the run at any
// operation its table does not allow, and never read or write outside the
// script and the stores, loop forever or crash.
//
// The mutator works on operations rather than bytes: it decodes the input
// (ScriptEncoder), changes an operand within its limits or inserts, deletes,
// replaces, duplicates or swaps whole operations drawn from the table
// (RandomOperation), and encodes the result with a length word that fits. So
// most inputs are scripts that run, and the time goes into the operators. One
// mutation in eight is libFuzzer's own on the bytes, which reaches the refusals:
// broken length words, opcodes beyond the table, operands outside their limits.
//
// An input whose estimated work passes the budget the tool refuses is skipped
// (ScriptReview.h): a few hundred bytes of the largest blurs run for a minute,
// and would stall the run without reaching anything new.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "texture/RandomOperation.h"
#include "texture/ScriptEncoder.h"
#include "texture/ScriptReview.h"
#include "texture/Texture.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// Most new pictures are small, so that a run stays short; now and then one fills
// the whole store.
int LargestSide(SplitMix& random) {
    return random.Chance(10) ? 512 : 64;
}

DecodedOperation NewOperation(SplitMix& random) {
    return DrawOperation(random, LargestSide(random));
}

bool Encodes(const DecodedOperation& op) {
    std::vector<u8> scratch;
    return EncodeOperation(op, scratch);
}

// One operand of op drawn again within its limits, or one byte of a run of plain
// bytes; op stays as it was if no draw passes the row's checks.
void ChangeOperand(DecodedOperation& op, SplitMix& random) {
    const OpcodeInfo& row = kOpcodeTable[op.opcode];
    if (row.operandCount == 0) {
        op.targetByte = DrawTargetByte(random);
        return;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        DecodedOperation changed = op;
        const int k = random.Between(0, row.operandCount - 1);
        const OperandField& field = row.operands[k];
        if (field.kind == OperandKind::Bytes && field.repeat > 1 && random.Chance(50)) {
            changed.bytes[field.slot + random.Between(0, field.repeat - 1)] =
                u8(random.Between(field.minimum, field.maximum));
        } else {
            DrawOperand(changed, k, random, LargestSide(random));
        }
        if (Encodes(changed)) {
            op = changed;
            return;
        }
    }
}

void Mutate(std::vector<DecodedOperation>& ops, SplitMix& random) {
    const int count = int(ops.size());
    const auto any = [&] { return std::size_t(random.Between(0, count - 1)); };
    const auto anywhere = [&] { return ops.begin() + random.Between(0, count); };
    switch (count == 0 ? 0 : random.Between(0, 9)) {
    case 0:
    case 1:
        ops.insert(anywhere(), NewOperation(random));
        break;
    case 2:
        ops.erase(ops.begin() + std::ptrdiff_t(any()));
        break;
    case 3:
        ops[any()] = NewOperation(random);
        break;
    case 4: {
        const DecodedOperation copy = ops[any()];
        ops.insert(anywhere(), copy);
        break;
    }
    case 5:
        std::swap(ops[any()], ops[any()]);
        break;
    case 6:
        ops[any()].targetByte = DrawTargetByte(random);
        break;
    default:
        ChangeOperand(ops[any()], random);
        break;
    }
}

// Encodes ops into out, dropping operations from the end until the script fits;
// 0 if not even the empty script does.
std::size_t Write(std::vector<DecodedOperation>& ops, std::uint8_t* out, std::size_t maxSize) {
    std::vector<u8> script;
    while (!EncodeScript(ops, script) || script.size() > maxSize) {
        if (ops.empty()) {
            return 0;
        }
        ops.pop_back();
        script.clear();
    }
    std::memcpy(out, script.data(), script.size());
    return script.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TextureGenerator* generator = new TextureGenerator;
    if (!generator->SetScript(data, size)) {
        return 0;
    }
    ScriptError error;
    if (ReviewScript(generator->script, WorkBudget(), error) == Review::OverBudget) {
        return 0;
    }
    generator->Reset();
    // Each step runs one whole operation; a script holds at most one per two bytes.
    for (std::size_t steps = 0; steps <= size / 2 && generator->Step(); ++steps) {
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    SplitMix random(seed);
    if (random.Chance(12)) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    // The bits of a Bitmap point into data, which is written only after encoding.
    std::vector<DecodedOperation> ops = DecodeScript(data, size);
    for (int rounds = random.Between(1, 3); rounds > 0; --rounds) {
        Mutate(ops, random);
    }
    const std::size_t written = Write(ops, data, maxSize);
    return written > 0 ? written : LLVMFuzzerMutate(data, size, maxSize);
}

// The front of one script's operations and the back of the other's.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2,
                                                 std::uint8_t* out, std::size_t maxOutSize,
                                                 unsigned int seed) {
    SplitMix random(seed);
    std::vector<DecodedOperation> ops = DecodeScript(data1, size1);
    const std::vector<DecodedOperation> back = DecodeScript(data2, size2);
    ops.resize(std::size_t(random.Between(0, int(ops.size()))));
    ops.insert(ops.end(), back.begin() + random.Between(0, int(back.size())), back.end());
    return Write(ops, out, maxOutSize);
}
