// A frame reached on the state keeper is the frame reached by drawing: the show
// runs twice at 60 fps, once with the frames before each chosen one drawn by the
// driver behind a 1 x 1 scissor box, once with them run on the state keeper, and
// each chosen frame must come out the same pixel for pixel.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "support/ChosenFrames.h"

namespace {

TEST(KeptFrames, AreTheDrawnFramesPixelForPixel) {
    const std::set<int> chosen = GoldenAndPartFrames();
    const auto drawn = PlayChosenFrames(SkipWith::ScissorBox, chosen);
    const auto kept = PlayChosenFrames(SkipWith::StateKeeper, chosen);
    ASSERT_EQ(drawn.size(), chosen.size());
    ASSERT_EQ(kept.size(), chosen.size());
    for (const int index : chosen) {
        EXPECT_EQ(DifferingPixels(drawn.at(index), kept.at(index)), 0u)
            << "frame " << index << " (" << double(index) / kChosenFps << " s)";
    }
}

} // namespace
