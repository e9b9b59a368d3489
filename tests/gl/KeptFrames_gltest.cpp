// A frame reached on the state keeper is the frame reached by drawing: the show
// runs twice at 60 fps, once with the frames before each chosen one drawn by the
// driver behind a 1 x 1 scissor box, once with them run on the state keeper, and
// each chosen frame must come out the same pixel for pixel.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "gl/Gl.h"
#include "parts/ShowParts.h"
#include "runtime/FrameDriver.h"
#include "runtime/Timeline.h"

namespace {

constexpr int kFps = 60;

// The moments the golden frames hold, and the first frame of every part.
std::set<int> ChosenFrames() {
    std::set<int> frames;
    for (const int seconds : {5, 20, 30, 40, 60, 70, 78, 85, 95, 105, 130, 150}) {
        frames.insert(seconds * kFps);
    }
    for (const TimelineSlot& slot : kTimeline) {
        if (slot.action != TimelineAction::DrawPart) {
            continue;
        }
        int k = 0;
        while (!SlotHolds(slot, static_cast<float>(static_cast<double>(k) / kFps))) {
            ++k;
        }
        frames.insert(k);
        frames.insert(k + 1); // the frame after the first sees what the first left
    }
    return frames;
}

std::map<int, std::vector<u32>> PlayChosen(SkipWith skip, const std::set<int>& chosen) {
    std::map<int, std::vector<u32>> frames;
    FrameDriverSettings settings;
    settings.ticksPerSecond = kFps;
    settings.makePart = MakeShowPart;
    settings.readFrame = [&](int index) { return chosen.count(index) != 0; };
    settings.rasterise = settings.readFrame;
    settings.skipWith = skip;
    const int last = *chosen.rbegin();
    const int exitCode = DriveShow(settings, [&](const DrivenFrame& frame) {
        if (frame.pixels != nullptr) {
            frames[frame.index] = *frame.pixels;
        }
        return frame.index < last;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(gl::active, &gl::Driver());
    return frames;
}

TEST(KeptFrames, AreTheDrawnFramesPixelForPixel) {
    const std::set<int> chosen = ChosenFrames();
    const auto drawn = PlayChosen(SkipWith::ScissorBox, chosen);
    const auto kept = PlayChosen(SkipWith::StateKeeper, chosen);
    ASSERT_EQ(drawn.size(), chosen.size());
    ASSERT_EQ(kept.size(), chosen.size());
    for (const int index : chosen) {
        const std::vector<u32>& a = drawn.at(index);
        const std::vector<u32>& b = kept.at(index);
        ASSERT_EQ(a.size(), b.size());
        std::size_t differing = 0;
        for (std::size_t k = 0; k < a.size(); ++k) {
            differing += a[k] != b[k];
        }
        EXPECT_EQ(differing, 0u) << "frame " << index << " (" << double(index) / kFps << " s)";
    }
}

} // namespace
