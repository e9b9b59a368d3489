#pragma once
// Writes an Impulse Tracker module (instrument mode, 16-bit samples, patterns
// packed as the format describes) from an arrangement and its sounds.

#include "Arranger.h"
#include "Score.h"
#include "Synth.h"

#include <cstdint>
#include <vector>

namespace song {

struct ModuleParts {
    const Score* score = nullptr;
    const Arrangement* arrangement = nullptr;
    std::vector<SampleData> samples; // one per instrument, in the score's order
};

std::vector<uint8_t> WriteIt(const ModuleParts& parts);

// Volume envelope nodes (tick, value 0..64) and the index of the sustain node.
struct EnvelopeNodes {
    std::vector<std::pair<int, int>> nodes;
    int sustain = 0;
};
EnvelopeNodes MakeEnvelope(const Envelope& envelope, double ticksPerSecond);

} // namespace song
