#include "runtime/ShowSeeker.h"

#include "platform/Counter.h"
#include "runtime/Demo.h"
#include "runtime/GLWindow.h"
#include "runtime/Rasterising.h"

ShowSeeker::ShowSeeker(Demo* demo, i64 ticksPerFrame, const CheckpointSettings& settings)
    : demo(demo), ticksPerFrame(ticksPerFrame), checkpoints(settings) {}

bool ShowSeeker::GoTowards(i64 frame) {
    frame = frame < 0 ? 0 : frame;
    i64 taken = 0;
    const ShowState* state = checkpoints.AtOrBefore(frame, &taken);
    if (state == nullptr || (next <= frame && taken <= next)) {
        return next <= frame; // on from where the show is
    }
    demo->RestoreState(*state);
    next = taken;
    return true;
}

void ShowSeeker::RunFrame(bool drawn) {
    if (checkpoints.Wanted(next)) {
        ShowState state;
        demo->SaveState(&state);
        checkpoints.Keep(next, std::move(state));
    }
    platform::SetVirtualCounter(next * ticksPerFrame);
    PrepareRasterising(demo->GetWindow()->GetHandle(), drawn);
    demo->DrawFrame();
    ++next;
}

bool ShowSeeker::DrawFrame(i64 frame) {
    if (!GoTowards(frame)) {
        return false;
    }
    while (next < frame) {
        RunFrame(false);
    }
    RunFrame(true);
    return true;
}

void ShowSeeker::Forget(Demo* newDemo) {
    demo = newDemo;
    next = 0;
    checkpoints.Clear();
}
