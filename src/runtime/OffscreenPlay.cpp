#include "runtime/OffscreenPlay.h"

#include <cstdlib>

#include "gl/Gl.h"
#include "gl/StateKeeper.h"
#include "gl/es2/Es2Backend.h"

#include "platform/Counter.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "runtime/FrameHandOff.h"
#include "runtime/FrameReadback.h"
#include "runtime/GLWindow.h"
#include "runtime/GlBackend.h"
#include "runtime/OffscreenStage.h"
#include "runtime/Rasterising.h"
#include "runtime/Show.h"

namespace {

struct Run {
    const OffscreenPlaySettings* settings = nullptr;
    const FrameSink* sink = nullptr;
    int index = 0;
    bool stopped = false;
    FramePixels frame;
};

i64 TicksAfter(const OffscreenPlaySettings& settings, int index) {
    return settings.ticksAfter ? settings.ticksAfter(index) : settings.ticksPerFrame;
}

double ShowTimeAt(const OffscreenPlaySettings& settings, i64 ticks) {
    return static_cast<float>(static_cast<double>(ticks) /
                              static_cast<double>(settings.ticksPerSecond));
}

// Whether the frame index, run at ticks, is drawn: when it is asked for, or when
// a frame after it that is drawn shows its picture again. A clock that stands
// still in no slot would chain for ever; a few frames is all a moving one needs.
bool Rasterises(const OffscreenPlaySettings& settings, int index, i64 ticks) {
    constexpr int kLookAhead = 16;
    for (int ahead = 0; ahead < kLookAhead; ++ahead, ++index) {
        if (!settings.rasterise || settings.rasterise(index)) {
            return true;
        }
        ticks += TicksAfter(settings, index);
        if (!MustDrawForNextFrame(ShowTimeAt(settings, ticks), true)) {
            return false;
        }
    }
    return false;
}

void PrepareNextFrame(const Run& run, platform::WindowHandle window) {
    const OffscreenPlaySettings& settings = *run.settings;
    i64 clock = 0; // the next frame's
    platform::QueryClock(&clock);
    PrepareRasterising(window, Rasterises(settings, run.index, clock), settings.skipWith);
}

void OnPresent(platform::WindowHandle window, void* context) {
    Run& run = *static_cast<Run*>(context);
    // The swap of the preparation, before the window is shown, is not a frame.
    if (!platform::IsWindowVisible(window)) {
        PrepareNextFrame(run, window);
        return;
    }
    const OffscreenPlaySettings& settings = *run.settings;
    PlayedFrame frame;
    frame.index = run.index;
    i64 clock = 0;
    platform::QueryClock(&clock);
    frame.seconds = static_cast<double>(clock) / static_cast<double>(settings.ticksPerSecond);
    frame.window = GLWindow::GetInstance();
    if (!settings.readFrame || settings.readFrame(run.index)) {
        ReadBackFrame(window, ReadArea::Drawable, &run.frame);
        frame.pixels = &run.frame.pixels;
        frame.width = run.frame.width;
        frame.height = run.frame.height;
    } else {
        // Offscreen swaps do not flush; finish the frame so the next one starts clean.
        gl::Finish();
    }
    // Every frame reaches the sink, also those the loop draws after it asked to stop.
    if (!(*run.sink)(frame) && !run.stopped) {
        run.stopped = true;
        platform::PostQuitMessage(0);
    }
    const i64 ticks = TicksAfter(settings, run.index);
    ++run.index;
    platform::AdvanceVirtualCounter(ticks);
    PrepareNextFrame(run, window);
}

} // namespace

int PlayOffscreen(const OffscreenPlaySettings& settings, const FrameSink& sink) {
    Run run;
    run.settings = &settings;
    run.sink = &sink;
    const OffscreenStage stage(settings.ticksPerSecond, OnPresent, &run, settings.scale,
                               settings.gl);
    return PlayShow(settings.makePart, settings.pacing);
}
