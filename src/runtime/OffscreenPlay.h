#pragma once

#include <functional>
#include <vector>

#include "base/IntTypes.h"
#include "runtime/Demo.h"
#include "runtime/DemoPart.h"
#include "runtime/GlBackend.h"
#include "runtime/Rasterising.h"

class GLWindow;

// Plays the real show, loop and all, on an offscreen window with a virtual
// clock that moves exactly one frame per buffer swap, so every frame has a
// known show time: frame n is drawn at n * ticksPerFrame / ticksPerSecond
// seconds (unless ticksAfter says otherwise). Capture, bench and tests use it;
// it never waits for real time.
struct OffscreenPlaySettings {
    i64 ticksPerSecond = 30;
    i64 ticksPerFrame = 1;
    // Which frames are read back; empty reads every frame. Frames not read are
    // still drawn and finished, which is the quick way to a late moment.
    std::function<bool(int index)> readFrame;
    // Which frames are rasterised; empty rasterises every frame. A frame that is
    // not runs on the state keeper (or, with skipWith ScissorBox, is drawn behind
    // a 1 x 1 scissor box): every state change, counter and random draw happens
    // as in the show, but nothing is drawn, so the frames after it come out
    // exactly as they would have. Such a frame must not be read.
    std::function<bool(int index)> rasterise;
    SkipWith skipWith = SkipWith::StateKeeper;
    // How far the clock moves after frame index, in ticks; empty moves ticksPerFrame
    // every time. A test that wants a few seconds of each part jumps between them.
    std::function<i64(int index)> ticksAfter;
    // The parts in the show's slots; by default four that draw nothing.
    PartMaker makePart = MakePlainPart;
    // The show's 640 x 480 frame drawn natively with scale x scale pixels per
    // unit (1280 x 960 for 2): the band, the text and every part scale with it.
    int scale = 1;
    // What the show draws with: the driver's GL, or the GLES 2 pipeline on an
    // OpenGL ES 2.0 context.
    GlBackend gl = GlBackend::Driver;
    // A frame on every pass at the clock's reading, or the show's own frame grid.
    // On the grid the clock is the display's speed: each frame drawn costs the
    // ticks it moves, a pass that waits moves it to the next frame's time, and a
    // frame that only runs kept costs nothing and reaches no sink.
    Pacing pacing = Pacing::EveryPass;
};

struct PlayedFrame {
    int index = 0;
    double seconds = 0.0; // the clock's reading
    GLWindow* window = nullptr;
    // Top row first, 0xAARRGGBB; empty when the frame was not read back.
    const std::vector<u32>* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Called for each frame of the show, after it is drawn and before it is
// swapped; returning false ends the show as Esc would (a quit message, taken
// once the messages already waiting have each had their frame).
using FrameSink = std::function<bool(const PlayedFrame& frame)>;

// The show's exit code. Must run before anything else in the process has
// brought up the video or audio subsystem: it asks SDL for its offscreen video
// and its silent audio (SDL_VIDEODRIVER, SDL_AUDIODRIVER).
int PlayOffscreen(const OffscreenPlaySettings& settings, const FrameSink& sink);
