/*
 * Times texture generation with one generator shared by all measurements. Each script is set
 * outside the timed work, then run once untimed and repeat times under a steady clock. The last
 * measurement sets every script anew inside the timed work, so its figure includes SetScript as
 * well as Run.
 */
#include "BenchTextures.h"

#include <algorithm>
#include <chrono>

#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work> TextureTiming Measure(const std::string& name, int repeat, Work work) {
    work(); // warm the stores and caches
    TextureTiming timing;
    timing.name = name;
    timing.fastestMs = 1e30;
    double total = 0;
    for (int i = 0; i < repeat; ++i) {
        const auto start = Clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        timing.fastestMs = std::min(timing.fastestMs, ms);
    }
    // Needs repeat of at least 1: with 0 this is 0 / 0, not a number, and fastestMs keeps its 1e30
    // start.
    timing.meanMs = total / repeat;
    return timing;
}

} // namespace

TextureFigures BenchTextures(int repeat) {
    TextureFigures figures;
    figures.repeat = repeat;
    TextureGenerator generator;
    for (const StoredScript& stored : kStoredScripts) {
        generator.SetScript(stored.bytes);
        figures.timings.push_back(
            Measure(std::string("Texture/") + stored.name, repeat, [&] { generator.Run(); }));
    }
    figures.timings.push_back(Measure("Texture/AllTenStoredScripts", repeat, [&] {
        for (const StoredScript& stored : kStoredScripts) {
            generator.SetScript(stored.bytes);
            generator.Run();
        }
    }));
    return figures;
}
