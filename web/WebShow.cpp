// The show in a browser. The page's script loads the data into the program's
// file system, then calls brevanti_play: for the whole show after its Play
// button, or for a moment named in the address (?at=T), which is reached frame
// by frame at 60 frames a second on a standing clock and drawn, paused there or
// playing on. The show's loop is the browser's animation frame, on a clock that
// follows the song: at each one the frame of the 60 fps show that is due.

#include <cmath>
#include <cstdio>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "WebMoment.h"
#include "base/OutOfMemory.h"
#include "gl/Gl.h"
#include "gl/StateKeeper.h"
#include "parts/ShowParts.h"
#include "platform/Messages.h"
#include "platform/WebClock.h"
#include "platform/WebPage.h"
#include "runtime/Demo.h"
#include "runtime/GLWindow.h"
#include "runtime/GlBackend.h"
#include "runtime/Rasterising.h"
#include "runtime/Show.h"
#include "runtime/ShowSeeker.h"
#include "runtime/Timeline.h"

namespace {

Demo* demo = nullptr;
// The frames of the show, through its checkpoints.
ShowSeeker* seeker = nullptr;
// The frame on screen, -1 before the first.
i64 frameShown = -1;
// The show's loop runs on the browser's animation frames.
bool looping = false;

void EndShow() {
    delete seeker;
    seeker = nullptr;
    looping = false;
    const int exitCode = demo->Finish();
    demo->Shutdown();
    delete demo;
    demo = nullptr;
    platform::PageShowEnded(exitCode);
}

i64 TicksOfFrame(i64 frame) {
    return frame * platform::kWebTicksPerFrame;
}

// One turn of the show's loop with its counter at the next frame's show time,
// drawn or only run on the state keeper. False when the show ended on it.
bool StepFrame(bool draw) {
    if (!seeker->RunStep(draw)) {
        gl::StopKeeping();
        return false;
    }
    return true;
}

// From the latest checkpoint at or before frame, or on from the frame on screen
// when that is nearer, the frames up to frame - 1 run on the state keeper, so
// every per-frame counter, random draw and piece of lasting GL state is as in the
// show but nothing is drawn; then frame is drawn (with the one before it when
// frame itself draws nothing). False when the show ended on the way.
bool ReachFrame(i64 frame) {
    const i64 firstDrawn = seeker->FirstDrawnFor(frame);
    seeker->GoTowards(firstDrawn);
    while (seeker->Next() < frame) {
        if (!StepFrame(seeker->Next() >= firstDrawn)) {
            return false;
        }
    }
    frameShown = frame;
    if (!StepFrame(true)) {
        return false;
    }
    platform::PageFrameDrawn();
    return true;
}

// Each animation frame shows the frame of the 60 fps show that is due by the
// clock: the latest one whose show time the clock has reached. A display faster
// than 60 gets nothing new between them; a slower one gets the due frame with the
// ones it passed over run kept, so that every motion counted per frame keeps time
// with the music however the browser paces its frames.
EM_BOOL OnAnimationFrame(double, void*) {
    if (demo == nullptr) {
        return EM_FALSE;
    }
    const i64 due = platform::ReadClock() / platform::kWebTicksPerFrame;
    if (due <= frameShown) {
        return EM_TRUE;
    }
    if (!ReachFrame(due)) {
        EndShow();
        return EM_FALSE;
    }
    return EM_TRUE;
}

} // namespace

extern "C" {

// Starts the show. With moment set, the show goes to the first frame at or after
// at seconds and stops there, or plays on from it with playOn. False when a show
// is already running or its window could not be made (the page has been told).
EMSCRIPTEN_KEEPALIVE int brevanti_play(int moment, double at, int playOn) {
    if (demo != nullptr) {
        return 0;
    }
    platform::ClearMessageQueue();
    platform::StepClockTo(0);
    platform::SetShowCounter(0);
    frameShown = -1;
    ChooseGlBackend(GlBackend::Es2);
    demo = new Demo(kShowTitle, kShowWidth, kShowHeight, kShowBits, kShowFullscreen, MakeShowPart);
    if (!demo->HasWindow()) {
        delete demo;
        demo = nullptr;
        platform::PageShowEnded(1);
        return 0;
    }
    demo->Init();
    if (!demo->Begin()) {
        EndShow();
        return 0;
    }
    seeker = new ShowSeeker(demo, 60, platform::kWebTicksPerFrame);
    if (moment != 0) {
        const i64 frame = FirstFrameAtOrAfter(at);
        if (!ReachFrame(frame)) {
            EndShow();
            return 1;
        }
        platform::StepClockTo(TicksOfFrame(frame));
        platform::PageMomentReady();
        if (playOn == 0) {
            return 1;
        }
    }
    platform::RunClock();
    looping = true;
    emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
    return 1;
}

// The page's timeline: the show held at the first frame at or after seconds (up
// to the end of the show), which is drawn there through the checkpoints; the
// song stops with the clock. False when no show runs, or it ended on the way.
EMSCRIPTEN_KEEPALIVE int brevanti_seek(double seconds) {
    if (demo == nullptr) {
        return 0;
    }
    const i64 last = static_cast<i64>(kShowEnd) * 60;
    const i64 at = FirstFrameAtOrAfter(seconds);
    const i64 frame = at < last ? at : last;
    platform::StepClockTo(TicksOfFrame(frame));
    if (frame != frameShown && !ReachFrame(frame)) {
        EndShow();
        return 0;
    }
    return 1;
}

// The drag is over: with playOn the show plays on from the frame on screen, and
// its song from that moment; otherwise it stays there.
EMSCRIPTEN_KEEPALIVE void brevanti_release(int playOn) {
    if (demo == nullptr || playOn == 0) {
        return;
    }
    platform::RunClock();
    if (!looping) {
        looping = true;
        emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
    }
}

// The show time of the last frame the show read its clock for, in seconds.
EMSCRIPTEN_KEEPALIVE double brevanti_show_time() {
    return static_cast<double>(platform::LastClockReading()) /
           static_cast<double>(platform::kWebTicksPerSecond);
}

// The page gives the show's canvas new pixels.
EMSCRIPTEN_KEEPALIVE void brevanti_resize(int width, int height) {
    platform::ResizeCanvas(width, height);
}

// The frame on screen, -1 before the first: frame k has show time k / 60.
EMSCRIPTEN_KEEPALIVE double brevanti_frame() {
    return static_cast<double>(frameShown);
}

EMSCRIPTEN_KEEPALIVE int brevanti_is_playing() {
    return demo != nullptr && platform::ClockRuns() ? 1 : 0;
}

} // extern "C"

int main() {
    ExitOnOutOfMemory("brevanti", [] { GLWindow::ReportFatalError("out of memory"); });
    // The page starts the show; the program stays loaded for it.
    return 0;
}
