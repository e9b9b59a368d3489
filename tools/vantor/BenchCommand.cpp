// vantor bench textures [--repeat N]: the time to run each stored texture script
// and all ten together on this thread, as the benchmark target measures it
// (generation only, no GL). Prints the mean and the fastest run in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Commands.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times texture generation by running a piece of work once untimed and then a given number of
// times against a steady clock. RunBenchCommand checks the arguments and passes the count to
// BenchTextures, which prints a row for each stored script and a last row for the whole set run
// back to back. One generator serves all the rows, so SetScript has to come before Run whenever
// the script changes.
struct Timing {
    double mean = 0;
    double fastest = 0;
};

// Needs repeat to be at least 1, which RunBenchCommand ensures: with 0 the mean would be 0 / 0 and
// fastest would keep its huge starting value. Runs of 2, 4 and 3 ms give a mean of 3 and a fastest
// of 2.
template <typename Work> Timing Measure(int repeat, Work work) {
    work(); // warm the stores and caches
    Timing timing;
    timing.fastest = 1e30;
    double total = 0;
    for (int i = 0; i < repeat; ++i) {
        const auto start = Clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        timing.fastest = std::min(timing.fastest, ms);
    }
    timing.mean = total / repeat;
    return timing;
}

int BenchTextures(const Console& console, int repeat) {
    TextureGenerator generator;
    std::fprintf(console.out, "%-36s %10s %10s %8s\n", "Benchmark", "mean ms", "fastest", "runs");
    for (const StoredScript& stored : kStoredScripts) {
        generator.SetScript(stored.bytes);
        const Timing t = Measure(repeat, [&] { generator.Run(); });
        std::fprintf(console.out, "%-36s %10.3f %10.3f %8d\n",
                     (std::string("Texture/") + stored.name).c_str(), t.mean, t.fastest, repeat);
    }
    // SetScript is inside the timed work here, unlike in the loop above, so this row also counts
    // the switches between scripts and need not equal the sum of the other rows.
    const Timing all = Measure(repeat, [&] {
        for (const StoredScript& stored : kStoredScripts) {
            generator.SetScript(stored.bytes);
            generator.Run();
        }
    });
    std::fprintf(console.out, "%-36s %10.3f %10.3f %8d\n", "Texture/AllTenStoredScripts", all.mean,
                 all.fastest, repeat);
    return 0;
}

int Usage(const Console& console) {
    std::fprintf(console.err, "usage: vantor bench textures [--repeat N]\n");
    return 2;
}

} // namespace

int RunBenchCommand(int argc, char** argv, const Console& console) {
    if (argc < 2 || std::strcmp(argv[1], "textures") != 0) {
        return Usage(console);
    }
    int repeat = 20;
    for (int i = 2; i < argc; ++i) {
        // A --repeat with no value after it fails this test and ends in the usage message.
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // No digits leave end at the start of the value, and "20x" leaves it at the x. A
            // number too big for long is clamped by strtol and then fails the range test, so the
            // cast to int below cannot overflow.
            if (end == argv[i] || *end != '\0' || value < 1 || value > 100000) {
                std::fprintf(console.err,
                             "vantor bench: --repeat wants a count from 1 to 100000\n");
                return 2;
            }
            repeat = int(value);
        } else {
            return Usage(console);
        }
    }
    return BenchTextures(console, repeat);
}
