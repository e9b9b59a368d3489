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
#include "parts/ShowParts.h"
#include "platform/Messages.h"
#include "platform/WebClock.h"
#include "platform/WebPage.h"
#include "runtime/Demo.h"
#include "runtime/GLWindow.h"
#include "runtime/GlBackend.h"
#include "runtime/Show.h"
#include "runtime/ShowCheckpoints.h"
#include "runtime/Timeline.h"

namespace {

Demo* demo = nullptr;
// The show's state once a second of show time, for the timeline's seeks.
ShowCheckpoints* checkpoints = nullptr;
// The show's loop runs on the browser's animation frames.
bool looping = false;

// The last frame of a show that has ended, for the page's readings after it.
i64 frameEnded = -1;

void EndShow() {
    frameEnded = demo->FrameOnScreen();
    looping = false;
    const int exitCode = demo->Finish();
    demo->Shutdown();
    delete demo;
    demo = nullptr;
    delete checkpoints;
    checkpoints = nullptr;
    platform::PageShowEnded(exitCode);
}

// One pass of the show's loop; the page hears of a frame drawn on it. False when
// the show ended on it.
bool StepShow() {
    const i64 before = demo->FrameOnScreen();
    if (!demo->Step()) {
        return false;
    }
    if (demo->FrameOnScreen() != before) {
        platform::PageFrameDrawn();
    }
    return true;
}

// The show's loop on the frame grid, one pass at each animation frame: the frame
// of the 60 fps show that is due by the clock, nothing new when it is on screen
// already (a display faster than 60), the ones passed over run kept before it (a
// slower one), so every motion counted per frame keeps time with the music
// however the browser paces its frames.
EM_BOOL OnAnimationFrame(double, void*) {
    if (demo == nullptr) {
        return EM_FALSE;
    }
    if (!StepShow()) {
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
    frameEnded = -1;
    platform::ClearMessageQueue();
    platform::StepClockTo(0);
    ChooseGlBackend(GlBackend::Es2);
    demo = new Demo(kShowTitle, kShowWidth, kShowHeight, kShowBits, kShowFullscreen, MakeShowPart,
                    Pacing::FrameGrid);
    if (!demo->HasWindow()) {
        delete demo;
        demo = nullptr;
        platform::PageShowEnded(1);
        return 0;
    }
    demo->Init();
    checkpoints = new ShowCheckpoints;
    demo->KeepCheckpoints(checkpoints);
    if (!demo->Begin()) {
        EndShow();
        return 0;
    }
    if (moment != 0) {
        // The clock stands at the moment's frame: the passes to it run the frames
        // before it kept and draw it.
        const i64 frame = FirstFrameAtOrAfter(at);
        platform::StepClockTo(frame * platform::kWebTicksPerFrame);
        while (demo->FrameOnScreen() < frame) {
            if (!StepShow()) {
                EndShow();
                return 1;
            }
        }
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
// to the end of the show), drawn there from the latest checkpoint before it; the
// song stops with the clock. False when no show runs, or it ended on the way.
EMSCRIPTEN_KEEPALIVE int brevanti_seek(double seconds) {
    if (demo == nullptr) {
        return 0;
    }
    const i64 last = static_cast<i64>(kShowEnd) * Demo::kGridRate;
    const i64 at = FirstFrameAtOrAfter(seconds);
    const i64 frame = at < last ? at : last;
    platform::StepClockTo(frame * platform::kWebTicksPerFrame);
    if (frame == demo->FrameOnScreen()) {
        return 1;
    }
    if (!demo->ComeBackFor(frame)) {
        return 0;
    }
    while (demo->FrameOnScreen() != frame) {
        if (!StepShow()) {
            EndShow();
            return 0;
        }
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

// The show time of the frame on screen, in seconds (0 before the first).
EMSCRIPTEN_KEEPALIVE double brevanti_show_time() {
    const i64 frame = demo != nullptr ? demo->FrameOnScreen() : frameEnded;
    return frame > 0 ? static_cast<double>(frame) / static_cast<double>(Demo::kGridRate) : 0.0;
}

// The page gives the show's canvas new pixels.
EMSCRIPTEN_KEEPALIVE void brevanti_resize(int width, int height) {
    platform::ResizeCanvas(width, height);
}

// The frame on screen, -1 before the first: frame k has show time k / 60.
EMSCRIPTEN_KEEPALIVE double brevanti_frame() {
    return static_cast<double>(demo != nullptr ? demo->FrameOnScreen() : frameEnded);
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
