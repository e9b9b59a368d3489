#pragma once

#include <map>
#include <set>
#include <vector>

#include "base/IntTypes.h"
#include "runtime/GlBackend.h"
#include "runtime/Rasterising.h"

// Frames of the real show at 60 frames a second that tests hold against each other.
inline constexpr int kChosenFps = 60;

// The moments the golden frames hold, and the first frame of every part with the
// frame after it (which sees what the first left).
std::set<int> GoldenAndPartFrames();

// The show played once offscreen up to the last of chosen, reading back
// the chosen frames; the others run on the state keeper or drawn behind a 1 x 1
// scissor box, as skip says.
std::map<int, std::vector<u32>> PlayChosenFrames(SkipWith skip, const std::set<int>& chosen,
                                                 GlBackend backend = GlBackend::Driver);

// How many pixels of two frames differ at all (the sizes must agree).
std::size_t DifferingPixels(const std::vector<u32>& a, const std::vector<u32>& b);
