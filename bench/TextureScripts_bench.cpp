// The time to run each stored texture script, and all ten together, on one thread
// (no GL: generation only, as Texture::Run does it).

#include <benchmark/benchmark.h>

#include <string>

#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

void RunStoredScript(benchmark::State& state, const StoredScript* stored) {
    TextureGenerator generator;
    generator.SetScript(stored->bytes);
    for (auto _ : state) {
        generator.Run();
        benchmark::DoNotOptimize(generator.output[0][0]);
    }
}

void RunAllStoredScripts(benchmark::State& state) {
    TextureGenerator generator;
    for (auto _ : state) {
        for (const StoredScript& stored : kStoredScripts) {
            generator.SetScript(stored.bytes);
            generator.Run();
            benchmark::DoNotOptimize(generator.output[0][0]);
        }
    }
}

const bool registered = [] {
    for (const StoredScript& stored : kStoredScripts) {
        benchmark::RegisterBenchmark((std::string("Texture/") + stored.name).c_str(),
                                     RunStoredScript, &stored)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Texture/AllTenStoredScripts", RunAllStoredScripts)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
