#include "texture/ScriptReview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "texture/RandomOperation.h"
#include "texture/ScriptEncoder.h"
#include "texture/SplitMix.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

constexpr double kNoBudget = std::numeric_limits<double>::infinity();

std::vector<u8> Encode(const std::vector<DecodedOperation>& ops) {
    std::vector<u8> script;
    ScriptError error;
    EXPECT_TRUE(EncodeScript(ops, script, &error)) << error.message;
    return script;
}

DecodedOperation Operation(int opcode, int layer, std::initializer_list<int> bytes = {}) {
    DecodedOperation op;
    op.opcode = u8(opcode);
    op.targetByte = u8(0xE0 | layer);
    int i = 0;
    for (int b : bytes) {
        op.bytes[i++] = u8(b);
    }
    return op;
}

// A two-key gradient picture of side x side.
DecodedOperation Picture(int layer, int side, int keys = 2) {
    DecodedOperation op = Operation(3, layer, {7});
    op.width = op.height = side;
    op.gradient.keyCount = u8(keys);
    for (int k = 0; k < keys; ++k) {
        op.gradient.keys[k] = {u8(keys == 1 ? 0 : 255 * k / (keys - 1)), u8(k), u8(3 * k), 9};
    }
    return op;
}

// Random scripts run step by step beside a walk of the same bytes: the walk must
// meet every operation Step runs, leave the layers at the sizes Step leaves them,
// and stop at the same fault with the same words. The draws reach every opcode,
// every layer as target and source (Copy from layers with no size, a Scatter that
// stamps its own target), odd and even turns, and the faults that depend on the
// layers (a Pixelate block larger than its layer, a BumpEnvironment source with no
// size), which only sizes known in advance can find before the script runs.
TEST(ScriptWalk, MeetsTheSizesAndTheFaultsThatStepMeets) {
    SplitMix random(0x5CA1E);
    TextureGenerator generator;
    int faults = 0;
    for (int script = 0; script < 400; ++script) {
        std::vector<DecodedOperation> ops;
        for (int n = random.Between(1, 10); n > 0; --n) {
            ops.push_back(DrawOperation(random, 32));
        }
        const std::vector<u8> bytes = Encode(ops);
        generator.SetScript(bytes.data());
        generator.Reset();
        ScriptWalk walk(bytes.data());
        for (int step = 0;; ++step) {
            SCOPED_TRACE("script " + std::to_string(script) + ", step " + std::to_string(step));
            DecodedOperation op;
            ScriptError error;
            const bool next = walk.Next(op, error);
            generator.Step();
            if (!next) {
                ASSERT_EQ(error.failed, generator.error.failed);
                if (error.failed) {
                    ++faults;
                    EXPECT_EQ(error.offset, generator.error.offset);
                    EXPECT_STREQ(error.message, generator.error.message);
                    EXPECT_EQ(walk.Offset(), generator.scriptOffset);
                }
                break;
            }
            ASSERT_FALSE(generator.error.failed) << generator.error.message;
            ASSERT_EQ(walk.Offset(), generator.scriptOffset);
            for (int layer = 0; layer < TextureGenerator::kLayerCount; ++layer) {
                ASSERT_EQ(walk.Sizes().width[layer], generator.layers[layer].width) << layer;
                ASSERT_EQ(walk.Sizes().height[layer], generator.layers[layer].height) << layer;
            }
        }
    }
    // The draws did reach the layer-dependent faults.
    EXPECT_GT(faults, 20);
}

TEST(ScriptReview, TheShowsScriptsAreNeverRefused) {
    for (const StoredScript& stored : kStoredScripts) {
        ScriptError error;
        EXPECT_EQ(ReviewScript(stored.bytes, WorkBudget(), error), Review::Runs)
            << stored.name << ": " << error.message;
    }
}

// The budget is a hundred of the costliest stored script: its operations once
// more than a hundred times over are refused, a few times under are not.
TEST(ScriptReview, TheBudgetIsAHundredOfTheCostliestStoredScript) {
    const StoredScript* costliest = &kStoredScripts[0];
    for (const StoredScript& stored : kStoredScripts) {
        if (ScriptWork(stored.bytes) > ScriptWork(costliest->bytes)) {
            costliest = &stored;
        }
    }
    const std::vector<DecodedOperation> once = DecodeScript(costliest->bytes, costliest->size);
    for (const auto& [times, expected] : {std::pair{97, Review::Runs}, {101, Review::OverBudget}}) {
        std::vector<DecodedOperation> ops;
        for (int i = 0; i < times; ++i) {
            ops.insert(ops.end(), once.begin(), once.end());
        }
        const std::vector<u8> script = Encode(ops);
        ScriptError error;
        EXPECT_EQ(ReviewScript(script.data(), WorkBudget(), error), expected)
            << costliest->name << " x " << times << ": " << error.message;
    }
}

// 33 KB from outside: a 1 x 512 plasma, then 11,000 blurs of 255 passes. Counted
// by its pixels alone a blur of so narrow a layer looked cheap, and the script
// passed the budget and ran for seconds; each pass's rows are counted now.
TEST(ScriptReview, RefusesThousandsOfLongBlursOfANarrowLayer) {
    DecodedOperation plasma = Operation(1, 0, {15, 3});
    plasma.width = 1;
    plasma.height = 512;
    plasma.countAcross = plasma.countDown = 1;
    plasma.gradient.keyCount = 2;
    plasma.gradient.keys[1] = {255, 255, 255, 255};
    std::vector<DecodedOperation> ops = {plasma};
    ops.insert(ops.end(), 11000, Operation(32, 0, {255}));
    const std::vector<u8> script = Encode(ops);
    EXPECT_GT(script.size(), 33000u);
    ScriptError error;
    ASSERT_EQ(ReviewScript(script.data(), WorkBudget(), error), Review::OverBudget);
    EXPECT_NE(std::strstr(error.message, "Blur: the estimated work passes the budget"), nullptr)
        << error.message;
}

// Scripts that would take seconds to minutes, one table row per kind of costly
// operation: each is refused at one of its costly operations, whose name the
// error gives, and everything before that operation passes.
TEST(ScriptReview, RefusesCostlyScriptsOfEveryKindWhereTheyPassTheBudget) {
    struct Case {
        const char* kind;
        std::vector<DecodedOperation> setup;
        DecodedOperation costly;
    };
    DecodedOperation scatter = Operation(29, 0, {5, 255});
    scatter.width = scatter.height = 512;
    scatter.source = 1;
    DecodedOperation twirl = Operation(12, 0);
    twirl.word = 300;
    const Case cases[] = {
        // 1,022 bytes of these ran for 49.5 s before the budget.
        {"the largest vertical box blurs", {Picture(0, 512)}, Operation(34, 0, {255})},
        {"the largest horizontal box blurs", {Picture(0, 512)}, Operation(33, 0, {255})},
        {"blurs of 255 passes", {Picture(0, 512)}, Operation(32, 0, {255})},
        {"sharpening of 255 passes", {Picture(0, 512)}, Operation(22, 0, {255})},
        {"flow blurs of 255 steps", {Picture(0, 512), Picture(1, 512)}, Operation(25, 0, {1, 255})},
        {"255 stamps of a whole layer", {Picture(1, 512)}, scatter},
        {"edge shading, which takes no operands", {Picture(0, 512)}, Operation(14, 0)},
        {"twirls", {Picture(0, 512)}, twirl},
        {"pictures of 16-key gradients", {}, Picture(0, 512, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<DecodedOperation> ops = c.setup;
        ops.insert(ops.end(), 400, c.costly);
        const std::vector<u8> script = Encode(ops);
        ScriptError error;
        ASSERT_EQ(ReviewScript(script.data(), WorkBudget(), error), Review::OverBudget);
        EXPECT_NE(std::strstr(error.message, kOpcodeTable[c.costly.opcode].name), nullptr)
            << error.message;
        EXPECT_NE(std::strstr(error.message, "the estimated work passes the budget"), nullptr)
            << error.message;

        // Where the refusal stands: at one of the costly operations, past the first.
        const std::vector<DecodedOperation> decoded = DecodeScript(script.data(), script.size());
        const auto at = std::find_if(decoded.begin(), decoded.end(),
                                     [&](const auto& op) { return op.offset == error.offset; });
        ASSERT_NE(at, decoded.end()) << error.offset;
        const std::size_t index = std::size_t(at - decoded.begin());
        EXPECT_GT(index, c.setup.size());
        const std::vector<u8> before =
            Encode(std::vector<DecodedOperation>(decoded.begin(), decoded.begin() + index));
        EXPECT_EQ(ReviewScript(before.data(), WorkBudget(), error), Review::Runs) << index;

        // Without a budget only the limits count.
        EXPECT_EQ(ReviewScript(script.data(), kNoBudget, error), Review::Runs);
    }
}

// A fault comes first when it stands before the budget is passed, and a script
// that does not decode is refused for what is wrong with it whatever its cost.
TEST(ScriptReview, AFaultBeforeTheBudgetIsAFault) {
    std::vector<DecodedOperation> ops = {Picture(0, 16), Operation(9, 0, {5})};
    ops.insert(ops.end(), 400, Operation(34, 0, {255}));
    const std::vector<u8> script = Encode(ops);
    ScriptError error;
    EXPECT_EQ(ReviewScript(script.data(), WorkBudget(), error), Review::Faulty);
    EXPECT_EQ(error.offset, DecodeScript(script.data(), script.size())[1].offset + 2);
    EXPECT_STREQ(error.message, "Pixelate block 32 x 32 is larger than the 16 x 16 layer");
}

} // namespace
