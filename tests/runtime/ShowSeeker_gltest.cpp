// A frame reached from a checkpoint is the frame reached by drawing every frame
// from the start. The show is drawn once from 0 to the last chosen frame by the
// driver (the frames between behind a 1 x 1 scissor box); then a show on the
// seeker runs to the end of that span, leaving its checkpoints, and goes to the
// chosen frames in a shuffled order, back and forth, each of which must come out
// the same pixel for pixel. On the driver's GL and on the GLES 2 pipeline.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "parts/ShowParts.h"
#include "runtime/SteppedShow.h"
#include "runtime/Timeline.h"
#include "support/ChosenFrames.h"

namespace {

// The golden moments and part starts, the frames either side of checkpoints, the
// flash frames and the frame at exactly 99.0 s, which falls into no slot and is
// itself on the checkpoints' grid.
std::set<int> SoughtFrames() {
    std::set<int> frames = GoldenAndPartFrames();
    for (const int checkpoint : {0, 60, 1620, 3900, 5940, 7200, 8940}) {
        for (const int offset : {-1, 0, 1, 59}) {
            if (checkpoint + offset >= 0) {
                frames.insert(checkpoint + offset);
            }
        }
    }
    for (const double flash : {65.35, 81.35, 99.05}) {
        frames.insert(int(flash * kChosenFps));
    }
    frames.insert(int(27.35 * kChosenFps)); // the title part's own white frame
    frames.insert(1);
    return frames;
}

class ShowSeekerFrames : public testing::TestWithParam<GlBackend> {};

TEST_P(ShowSeekerFrames, FromCheckpointsAreTheDrawnFramesPixelForPixel) {
    const std::set<int> chosen = SoughtFrames();
    const auto drawn = PlayChosenFrames(SkipWith::ScissorBox, chosen, GetParam());
    ASSERT_EQ(drawn.size(), chosen.size());

    std::vector<int> order(chosen.begin(), chosen.end());
    std::shuffle(order.begin(), order.end(), std::mt19937(31));
    SteppedShow show(MakeShowPart, kChosenFps, GetParam());
    ASSERT_TRUE(show.Ok());
    // Cold: every frame from the start, leaving checkpoints up to the last.
    ASSERT_FALSE(show.Frame(*chosen.rbegin()).pixels.empty());
    const int checkpoints = show.Seeker().Checkpoints().Count();
    EXPECT_EQ(checkpoints, *chosen.rbegin() / 60 + 1);

    int backward = 0;
    int previous = *chosen.rbegin();
    for (const int index : order) {
        SCOPED_TRACE(testing::Message() << "after " << previous);
        previous = index;
        backward += index < show.Seeker().Next();
        const FramePixels& frame = show.Frame(index);
        ASSERT_EQ(frame.width * frame.height, 640 * 480) << "frame " << index;
        EXPECT_EQ(DifferingPixels(drawn.at(index), frame.pixels), 0u)
            << "frame " << index << " (" << FrameShowTime(index, kChosenFps) << " s)";
    }
    EXPECT_GT(backward, int(order.size()) / 3); // the order goes back often
    // Nothing past the span was run, so no checkpoint came of the seeks.
    EXPECT_EQ(show.Seeker().Checkpoints().Count(), checkpoints);
}

INSTANTIATE_TEST_SUITE_P(Backends, ShowSeekerFrames,
                         testing::Values(GlBackend::Driver, GlBackend::Es2),
                         [](const testing::TestParamInfo<GlBackend>& info) {
                             return std::string(GlBackendName(info.param));
                         });

} // namespace
