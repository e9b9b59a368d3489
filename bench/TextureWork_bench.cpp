// The time of single texture operations beside the work the opcode table
// estimates for them (ScriptReview.h), for calibrating the rows' estimates: each
// case times one Step after the layers were set up, and reports the estimate in
// milliseconds and the measured time over the estimate. A ratio far from 1 means
// the row's estimate no longer follows its operator.
//
//   build/brevanti_bench --benchmark_filter=Work/ --benchmark_counters_tabular=true
//
// Every operation at every size must keep measured/estimate at 2 or below: the
// budget a script from outside is held to rests on it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "texture/ScriptEncoder.h"
#include "texture/ScriptReview.h"
#include "texture/Texture.h"

namespace {

// One benchmark: the name that ends its registered path, and the operation that TimeOperation runs
// after the set-up.
struct Case {
    const char* name;
    DecodedOperation op;
};

// Spreads the keys evenly over positions 0 to 255. With 16 keys they lie 17 apart, and key 1 is
// {17, 40, 246, 7}; a single key sits at 0, which also avoids dividing by zero. The first colour
// byte wraps from key 7 on, as 40 * 7 = 280 becomes 24.
ColorGradient Ramp(int keys) {
    ColorGradient gradient;
    gradient.keyCount = u8(keys);
    for (int k = 0; k < keys; ++k) {
        const u8 position = u8(keys == 1 ? 0 : 255 * k / (keys - 1));
        gradient.keys[k] = {position, u8(40 * k), u8(255 - 9 * k), u8(7 * k)};
    }
    return gradient;
}

// Layer 0 is the target and layer 1 the source, both width x height plasma;
// layer 2 a 32 x 32 stamp for Scatter.
std::vector<DecodedOperation> Setup(int width, int height) {
    std::vector<DecodedOperation> ops;
    for (int layer : {0, 1, 2}) {
        DecodedOperation plasma;
        plasma.opcode = 1;
        plasma.targetByte = u8(0xE0 | layer);
        plasma.width = layer == 2 ? 32 : width;
        plasma.height = layer == 2 ? 32 : height;
        plasma.gradient = Ramp(2);
        plasma.bytes[0] = 15;
        plasma.bytes[1] = u8(layer + 7);
        ops.push_back(plasma);
    }
    return ops;
}

DecodedOperation Make(int opcode, int width, int height, std::initializer_list<int> bytes = {}) {
    DecodedOperation op;
    op.opcode = u8(opcode);
    op.targetByte = 0xE0;
    op.width = width;
    op.height = height;
    op.gradient = Ramp(2);
    op.source = 1;
    int i = 0;
    for (int b : bytes) {
        op.bytes[i++] = u8(b);
    }
    return op;
}

std::vector<Case> Cases(int width, int height) {
    static std::vector<u8> bits(512 * 512 / 8, 0x5A);
    std::vector<Case> cases;
    auto add = [&](const char* name, DecodedOperation op) { cases.push_back({name, op}); };
    add("Checker", Make(0, width, height));
    for (int keys : {2, 16}) {
        DecodedOperation plasma = Make(1, width, height, {15, 3});
        plasma.gradient = Ramp(keys);
        add(keys == 2 ? "Plasma/keys:2" : "Plasma/keys:16", plasma);
        DecodedOperation radial = Make(2, width, height, {20});
        radial.gradient = Ramp(keys);
        add(keys == 2 ? "RadialGradient/keys:2" : "RadialGradient/keys:16", radial);
        DecodedOperation noise = Make(3, width, height, {9});
        noise.gradient = Ramp(keys);
        add(keys == 2 ? "Noise/keys:2" : "Noise/keys:16", noise);
        DecodedOperation sine = Make(5, width, height, {32, 50, 81, 14, 170, 135});
        sine.gradient = Ramp(keys);
        add(keys == 2 ? "SinePlasma/keys:2" : "SinePlasma/keys:16", sine);
    }
    DecodedOperation bitmap = Make(4, width, height);
    bitmap.bits = bits.data();
    bitmap.bitBytes = u32(bits.size());
    add("Bitmap", bitmap);
    add("Flip/flags:0x00", Make(6, width, height, {0x00}));
    add("Flip/flags:0x11", Make(6, width, height, {0x11}));
    add("SineDistort", Make(7, width, height, {115, 80, 210, 31, 226, 176, 13}));
    DecodedOperation shift = Make(8, width, height);
    shift.word = 0x8005;
    add("Shift", shift);
    add("Pixelate", Make(9, width, height, {4}));
    add("Jitter", Make(10, width, height, {3, 10}));
    add("Rotate90/turns:1", Make(11, width, height, {0}));
    add("Rotate90/turns:3", Make(11, width, height, {2}));
    DecodedOperation twirl = Make(12, width, height);
    twirl.word = 300;
    add("Twirl", twirl);
    add("Brightness", Make(13, width, height, {150}));
    add("EdgeShade", Make(14, width, height));
    add("EdgeShadeStrong", Make(15, width, height));
    add("Contrast", Make(16, width, height, {200}));
    add("EdgeDetect", Make(17, width, height));
    add("Emboss", Make(18, width, height, {2}));
    add("Greyscale", Make(19, width, height));
    add("Invert", Make(20, width, height));
    add("Posterize", Make(21, width, height, {4}));
    add("Sharpen/passes:1", Make(22, width, height, {1}));
    add("Sharpen/passes:50", Make(22, width, height, {50}));
    add("Sharpen/passes:255", Make(22, width, height, {255}));
    add("Add", Make(23, width, height));
    add("Copy", Make(24, width, height));
    add("FlowBlur/steps:1", Make(25, width, height, {1}));
    add("FlowBlur/steps:50", Make(25, width, height, {50}));
    add("BumpEnvironment", Make(26, width, height, {4}));
    add("Blend", Make(27, width, height, {100}));
    add("Multiply", Make(28, width, height));
    DecodedOperation scatter = Make(29, width, height, {5, 0});
    scatter.source = 2;
    add("Scatter/count:0", scatter);
    scatter.bytes[1] = 200;
    add("Scatter/count:200", scatter);
    add("Overlay", Make(30, width, height));
    add("Subtract", Make(31, width, height));
    add("Blur/passes:1", Make(32, width, height, {1}));
    add("Blur/passes:100", Make(32, width, height, {100}));
    add("Blur/passes:255", Make(32, width, height, {255}));
    add("BlurHorizontal/window:1", Make(33, width, height, {1}));
    add("BlurHorizontal/window:255", Make(33, width, height, {255}));
    add("BlurVertical/window:1", Make(34, width, height, {1}));
    add("BlurVertical/window:255", Make(34, width, height, {255}));
    // An operation on a layer of no size: what Step costs around any operator.
    DecodedOperation idle = Make(20, width, height);
    idle.targetByte = 0xE5;
    add("Invert/empty layer", idle);
    return cases;
}

void TimeOperation(benchmark::State& state, int width, int height, DecodedOperation op) {
    std::vector<DecodedOperation> ops = Setup(width, height);
    const int setupSteps = int(ops.size());
    ops.push_back(op);
    std::vector<u8> script;
    ScriptError error;
    if (!EncodeScript(ops, script, &error)) {
        state.SkipWithError(error.message);
        return;
    }
    // The estimate of the last operation alone, on the sizes the setup leaves.
    ScriptWalk walk(script.data());
    DecodedOperation decoded;
    double before = 0;
    for (int i = 0; i <= setupSteps && walk.Next(decoded, error); ++i) {
        if (i == setupSteps - 1) {
            before = walk.Work();
        }
    }
    const double estimate = walk.Work() - before;
    if (walk.Offset() < script.size() || !std::isfinite(estimate)) {
        state.SkipWithError(("refused: " + std::string(error.message)).c_str());
        return;
    }

    TextureGenerator generator;
    generator.SetScript(script.data());
    generator.Reset();
    for (int i = 0; i < setupSteps; ++i) {
        generator.Step();
    }
    // The set-up layers, put back before each run (faster than making them again).
    std::vector<u32> saved[TextureGenerator::kLayerCount];
    for (int i = 0; i < TextureGenerator::kLayerCount; ++i) {
        saved[i].assign(generator.output[i], generator.output[i] + TextureLayer::kStorePixels);
    }
    const TextureLayer* layers = generator.layers;
    int sizes[TextureGenerator::kLayerCount][2];
    for (int i = 0; i < TextureGenerator::kLayerCount; ++i) {
        sizes[i][0] = layers[i].width;
        sizes[i][1] = layers[i].height;
    }
    const u32 operation = generator.scriptOffset;
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < TextureGenerator::kLayerCount; ++i) {
            std::copy(saved[i].begin(), saved[i].end(), generator.output[i]);
            std::copy(saved[i].begin(), saved[i].end(), generator.layers[i].pixels);
            generator.layers[i].width = sizes[i][0];
            generator.layers[i].height = sizes[i][1];
        }
        generator.scriptOffset = operation;
        const auto start = std::chrono::steady_clock::now();
        generator.Step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e9);
        benchmark::DoNotOptimize(generator.output[0][0]);
    }
    state.counters["estimate_ms"] = estimate * 1e-6;
    // The median run: one slow run in twelve (a page fault, another process)
    // says nothing of the operation.
    std::sort(times.begin(), times.end());
    state.counters["measured/estimate"] = times[times.size() / 2] / estimate;
}

// Every layer shape the estimate must follow: squares, and the narrow layers
// where each row's and each pass's own cost outweighs the pixels.
const int kSizes[][2] = {{1, 1},   {1, 2},    {2, 2},   {1, 512},   {512, 1},  {2, 512},
                         {4, 512}, {16, 512}, {64, 64}, {256, 256}, {512, 512}};

const bool registered = [] {
    for (const auto& size : kSizes) {
        const int width = size[0];
        const int height = size[1];
        for (const Case& c : Cases(width, height)) {
            benchmark::RegisterBenchmark(
                ("Work/" + std::to_string(width) + "x" + std::to_string(height) + "/" + c.name)
                    .c_str(),
                [width, height, op = c.op](benchmark::State& state) {
                    TimeOperation(state, width, height, op);
                })
                ->UseManualTime()
                ->Iterations(12)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
