/*
 * Runs the show one frame at a time, with next as the position that each run advances and a
 * restored checkpoint resets. DrawFrame first gets to or before the earliest frame needed, then
 * runs the gap undrawn and the rest drawn.
 */
#include "runtime/ShowSeeker.h"

#include "platform/Counter.h"
#include "runtime/Demo.h"
#include "runtime/FrameHandOff.h"
#include "runtime/GLWindow.h"
#include "runtime/Rasterising.h"
#include "runtime/Timeline.h"

ShowSeeker::ShowSeeker(Demo* demo, long rate, i64 ticksPerFrame, const CheckpointSettings& settings)
    : demo(demo), rate(rate > 0 ? rate : 1), ticksPerFrame(ticksPerFrame), checkpoints(settings) {}

bool ShowSeeker::GoTowards(i64 frame) {
    frame = frame < 0 ? 0 : frame;
    i64 taken = 0;
    const ShowState* state = checkpoints.AtOrBefore(frame, &taken);
    // A checkpoint is used only when it saves frames. With next at 100 and frame 130, one at 60 is
    // ignored and one at 120 is restored.
    if (state == nullptr || (next <= frame && taken <= next)) {
        return next <= frame; // on from where the show is
    }
    demo->RestoreState(*state);
    next = taken;
    return true;
}

void ShowSeeker::PrepareFrame(bool drawn) {
    // Captured before this frame runs, so restoring it makes this same frame the next one.
    checkpoints.Offer(next, *demo);
    platform::SetVirtualCounter(next * ticksPerFrame);
    PrepareRasterising(demo->GetWindow()->GetHandle(), drawn);
}

void ShowSeeker::RunFrame(bool drawn) {
    PrepareFrame(drawn);
    demo->DrawFrame();
    ++next;
}

bool ShowSeeker::RunStep(bool drawn) {
    PrepareFrame(drawn);
    const bool goesOn = demo->Step();
    ++next;
    return goesOn;
}

i64 ShowSeeker::FirstDrawnFor(i64 frame) const {
    return FirstFrameToDraw(frame, rate);
}

bool ShowSeeker::DrawFrame(i64 frame) {
    const i64 first = FirstDrawnFor(frame);
    if (!GoTowards(first)) {
        return false;
    }
    while (next < first) {
        RunFrame(false);
    }
    while (next <= frame) {
        RunFrame(true);
    }
    return true;
}

void ShowSeeker::Forget(Demo* newDemo) {
    demo = newDemo;
    next = 0;
    checkpoints.Clear();
}
