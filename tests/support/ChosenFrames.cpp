/*
 * Picks frame indices of the show, plays the show once while keeping the pixels of the picked
 * frames, and counts the pixels in which two such frames differ.
 */
#include "support/ChosenFrames.h"

#include <gtest/gtest.h>

#include "gl/Gl.h"
#include "parts/ShowParts.h"
#include "runtime/OffscreenPlay.h"
#include "runtime/Timeline.h"

std::set<int> GoldenAndPartFrames() {
    std::set<int> frames;
    // Seconds become frame indices: 5 * 60 gives 300.
    for (const int seconds : {5, 20, 30, 40, 60, 70, 78, 85, 95, 105, 130, 150}) {
        frames.insert(seconds * kChosenFps);
    }
    for (const TimelineSlot& slot : kTimeline) {
        if (slot.action != TimelineAction::DrawPart) {
            continue;
        }
        int k = 0;
        // The search counts up from frame 0 and ends only at a frame the slot holds, so a DrawPart
        // slot must span at least one frame time.
        while (!SlotHolds(slot, FrameShowTime(k, kChosenFps))) {
            ++k;
        }
        frames.insert(k);
        frames.insert(k + 1);
    }
    return frames;
}

std::map<int, std::vector<u32>> PlayChosenFrames(SkipWith skip, const std::set<int>& chosen,
                                                 GlBackend backend) {
    std::map<int, std::vector<u32>> frames;
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = kChosenFps;
    settings.makePart = MakeShowPart;
    settings.readFrame = [&](int index) { return chosen.count(index) != 0; };
    settings.rasterise = settings.readFrame;
    settings.skipWith = skip;
    settings.gl = backend;
    // The set is ordered, so its last element is where the play can stop; chosen must not be
    // empty.
    const int last = *chosen.rbegin();
    const int exitCode = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        if (frame.pixels != nullptr) {
            frames[frame.index] = *frame.pixels;
        }
        return frame.index < last;
    });
    EXPECT_EQ(exitCode, 0);
    // The play must leave the driver active, or later GL calls would go elsewhere.
    EXPECT_EQ(gl::active, &gl::Driver());
    return frames;
}

std::size_t DifferingPixels(const std::vector<u32>& a, const std::vector<u32>& b) {
    EXPECT_EQ(a.size(), b.size());
    std::size_t differing = 0;
    // A size mismatch fails the test but does not stop it, so the loop stays within the shorter
    // frame.
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        differing += a[k] != b[k];
    }
    return differing;
}
