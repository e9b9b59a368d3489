#pragma once

#include <string>
#include <vector>

// Each stored texture script run `repeat` times after one warm-up run, on the
// calling thread, then all ten together: generation only, no GL, as the
// benchmark target measures it.
struct TextureTiming {
    std::string name; // "Texture/PaleBluePlasmaScript", "Texture/AllTenStoredScripts"
    double meanMs = 0;
    double fastestMs = 0;
};

struct TextureFigures {
    int repeat = 0;
    std::vector<TextureTiming> timings; // the ten scripts, then all ten together
};

TextureFigures BenchTextures(int repeat);
