#pragma once
// The sounds of the song, made from nothing but arithmetic: every instrument
// names a kind from the table in Synth.cpp and sets its parameters.

#include "Score.h"

#include <cstdint>
#include <string>
#include <vector>

namespace song {

constexpr int kSampleRate = 44100;

struct SampleData {
    std::vector<int16_t> pcm;  // mono, peak-normalised
    int c5Speed = kSampleRate; // playback rate that sounds note 60 (C4) at its pitch
    bool loop = false;
    int loopStart = 0;
    int loopEnd = 0;
};

// Throws ScoreError for an unknown kind or parameter.
SampleData Synthesise(const InstrumentDef& instrument);

// The kinds and their parameters with defaults, for error messages and docs.
std::string DescribeSynthKinds();

} // namespace song
