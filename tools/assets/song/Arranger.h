#pragma once
// Lays the order of a score out on one timeline of rows and channels, adds the
// echo tracks and the note releases, and cuts the timeline into IT patterns.

#include "Score.h"

#include <vector>

namespace song {

struct Cell {
    static constexpr int kNoteOff = 255;
    static constexpr int kNoteCut = 254;
    int note = -1;      // -1 empty, 0..119, kNoteOff, kNoteCut
    int instrument = 0; // 0 none, else 1-based
    int volume = -1;    // -1 empty, else 0..64
    int command = 0;    // 0 none, 1 = A ... 26 = Z
    int param = 0;
};

struct ItPattern {
    int rows = 0;
    std::vector<Cell> cells; // rows * channels, row-major
};

struct ChannelSetup {
    int pan = 32;
    int volume = 64;
};

struct Arrangement {
    int channels = 0;
    int totalRows = 0;
    std::vector<ChannelSetup> channelSetup;
    std::vector<ItPattern> patterns; // played once each, in this order
};

// Row numbers where the score's pattern instances start (for checking timing).
std::vector<int> PatternStartRows(const Score& score);

Arrangement Arrange(const Score& score);

} // namespace song
