#include "runtime/Demo.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "gl/Gl.h"

#include "platform/Counter.h"
#include "platform/Messages.h"
#include "platform/Signals.h"
#include "runtime/DemoPart.h"
#include "runtime/FrameHandOff.h"
#include "runtime/GLWindow.h"
#include "runtime/HiResTimer.h"
#include "runtime/InputState.h"
#include "runtime/MusicPlayer.h"
#include "runtime/Rasterising.h"
#include "runtime/ShowCheckpoints.h"
#include "runtime/ShowState.h"
#include "runtime/Timeline.h"
#include "texture/Random.h"

using namespace platform;

namespace {

constexpr const char* kFpsPending = " .:[fps ...]:.";
constexpr const char* kFpsOpen = " .:[fps ";
constexpr const char* kFpsClose = "]:.";

// Titles are cut at 255 characters, whatever the pieces hold.
__attribute__((format(printf, 2, 3))) void FormatTitle(char (&out)[256], const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(out, sizeof out, format, arguments);
    va_end(arguments);
}

// INT_MAX rounds up to 2147483648 as a float, so the strict comparison keeps out values too large
// for the cast. NaN fails it too and becomes 0.
int WholeSeconds(float seconds) {
    if (!(seconds < static_cast<float>(INT_MAX))) {
        return seconds > 0.0f ? INT_MAX : 0;
    }
    return static_cast<int>(seconds);
}

} // namespace

Demo::Demo(const char* titleText, int width, int height, int bits, bool fullscreen,
           PartMaker makePart, Pacing pacing)
    : pacing(pacing) {
    done = false;
    window = new GLWindow(this);
    music = new MusicPlayer;
    musicFile = "data/qz_anoth.it";
    if (pacing == Pacing::FrameGrid) {
        // Before any stopwatch of the show is made: they all count frames.
        UseFrameGrid(kGridRate);
    }
    timer = new HiResTimer;
    MakeParts(makePart);
    std::snprintf(title, sizeof title, "%s", titleText);
    if (!window->Create(title, width, height, bits, fullscreen)) {
        delete window; // it has told the user and released what it made
        window = nullptr;
    }
    if (music->Init(kMixRate) == 0 && reportMissingSound) {
        std::fprintf(stderr,
                     "brevanti: no audio device could be opened, the show plays silently\n");
    }
}

// The four parts of the show, in the order they play.
void Demo::MakeParts(PartMaker makePart) {
    part1 = makePart(1);
    part2 = makePart(2);
    part3 = makePart(3);
    part4 = makePart(4);
}

Demo::~Demo() {
    delete timer;
    delete music;
    delete part1;
    delete part2;
    delete part3;
    delete part4;
    if (pacing == Pacing::FrameGrid) {
        StopFrameGrid();
    }
}

// Gives null outside 1 to 4. DrawFrame uses the result unchecked, so each drawing slot must name
// one of the four parts.
DemoPart* Demo::Part(int number) {
    switch (number) {
    case 1:
        return part1;
    case 2:
        return part2;
    case 3:
        return part3;
    case 4:
        return part4;
    default:
        return nullptr;
    }
}

void Demo::Init() {
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->SwapBuffers();
    part1->Init(0, 0);
    part2->Init(0, 0);
    part3->Init(0, 0);
    part4->Init(0, 0);
}

bool Demo::Begin() {
    begun = false;
    // A signal to end that came while the show was being prepared ends it before
    // its window is seen, or before its song is heard.
    if (QuitSignal() != 0 || !window->Show()) {
        return false;
    }
    SetGridFrame(0);
    timer->Start();
    QueryClock(&clockStart);
    QueryClockFrequency(&clockRate);
    frameDrawn = -1;
    part1->Start();
    part2->Start();
    part3->Start();
    part4->Start();
    if (QuitSignal() != 0) {
        return false;
    }
    music->Play(musicFile);
    // Nothing in the start-up after Show touches the title.
    FormatTitle(baseTitle, "%s", window->GetTitle());
    frames = 0;
    showFps = false;
    quitTaken = false;
    quitCode = 0;
    begun = true;
    return true;
}

void Demo::End() {
    music->Close();
}

int Demo::Run() {
    if (!Begin()) {
        const int signal = QuitSignal();
        return signal != 0 ? 128 + signal : 1;
    }
    while (Step()) {
    }
    return Finish();
}

bool Demo::Step() {
    // One step per iteration, and every step but the quit costs a frame (on the
    // frame grid, only when a frame is due).
    Message message;
    bool handled = false;
    bool idle = false;
    char text[256];
    InputState* input = window->GetInput();
    if (PeekAndRemoveMessage(&message)) {
        if (message.message == WM_QUIT) {
            done = true;
            quitTaken = true;
            quitCode = static_cast<int>(message.wParam);
            return false;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
        handled = true;
    } else if (input->TakeKeyPress(VK_ESCAPE)) {
        // A held key stays set: a quit is posted on every idle pass until one is
        // taken. A tap released before this pass looked still counts.
        PostQuitMessage(0);
    } else if (input->TakeKeyPress(VK_F12)) {
        input->SetKey(VK_F12, false); // once per press; auto-repeats press again
        showFps = !showFps;
        if (showFps) {
            FormatTitle(text, "! %s %s", baseTitle, kFpsPending);
            window->SetTitle(text);
        } else {
            window->SetTitle(baseTitle);
        }
    } else {
        idle = true;
        const int seconds = WholeSeconds(timer->GetSeconds());
        if (showFps && seconds > 0 && seconds % 4 == 0) {
            FormatTitle(text, "! %s %s %d %s", baseTitle, kFpsOpen, frames / seconds, kFpsClose);
            window->SetTitle(text);
        }
    }
    if (pacing == Pacing::FrameGrid) {
        // Messages waiting behind the one handled come first, each in a pass of its
        // own: a burst costs no frames, and the frame due after it is drawn on
        // the frames passed over.
        if (!handled || !MessageWaiting()) {
            RunDueFrame(idle);
        }
    } else {
        DrawFrame();
        ++frames;
    }
    return !done;
}

// The latest frame whose time the clock has reached, up to the show's last. With
// no clock to go by, one frame a pass, as the loop ran unpaced.
i64 Demo::DueFrame() const {
    const i64 last = LastShowFrame(kGridRate);
    i64 now = 0;
    if (clockRate <= 0 || !QueryClock(&now)) {
        return frameDrawn < last ? frameDrawn + 1 : last;
    }
    const __int128 frame =
        static_cast<__int128>(now > clockStart ? now - clockStart : 0) * kGridRate / clockRate;
    return frame < last ? static_cast<i64>(frame) : last;
}

// The first tick of the clock at which frame is due.
i64 Demo::ClockTicksOfFrame(i64 frame) const {
    const __int128 ticks = (static_cast<__int128>(frame) * clockRate + kGridRate - 1) / kGridRate;
    return clockStart + static_cast<i64>(ticks);
}

void Demo::RunDueFrame(bool idle) {
    const i64 due = DueFrame();
    if (due <= frameDrawn) {
        // The frame on screen is still the show's: draw nothing, swap nothing. A
        // pass that handled something looks again at once; an idle one sleeps.
        if (idle) {
            WaitMessageUntil(ClockTicksOfFrame(frameDrawn + 1));
        }
        return;
    }
    if (due > frameDrawn + 1) {
        // Slower than the show: the frames missed run kept, and the due one is drawn
        // on the state they leave. Missed frames that the due one shows again (it
        // lies in no slot) are drawn, unswapped, rather than kept.
        const i64 firstDrawn = std::max(FirstFrameToDraw(due, kGridRate), frameDrawn + 1);
        const WindowHandle handle = window->GetHandle();
        PrepareRasterising(handle, false);
        for (i64 frame = frameDrawn + 1; frame < due; ++frame) {
            if (checkpoints != nullptr) {
                checkpoints->Offer(frame, *this);
            }
            if (frame == firstDrawn) {
                PrepareRasterising(handle, true);
            }
            SetGridFrame(frame);
            RunTimeline();
        }
        if (firstDrawn == due) {
            PrepareRasterising(handle, true);
        }
    }
    if (checkpoints != nullptr) {
        checkpoints->Offer(due, *this);
    }
    SetGridFrame(due);
    DrawFrame();
    frameDrawn = due;
    ++frames;
}

int Demo::Finish() {
    End();
    // A show that never began (Begin false) ends as Run ends it; one that ends by
    // time ends well.
    if (!begun) {
        return QuitSignal() != 0 ? 128 + QuitSignal() : 1;
    }
    return quitTaken ? quitCode : 0;
}

void Demo::DrawFrame() {
    RunTimeline();
    window->SwapBuffers();
}

void Demo::RunTimeline() {
    const float t = timer->GetSeconds();
    const double when = t;
    for (const TimelineSlot& slot : kTimeline) {
        if (!SlotHolds(slot, when)) {
            continue;
        }
        if (slot.action == TimelineAction::WhiteFlash) {
            gl::ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            if (slot.clearBlack) {
                gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            }
            Part(slot.part)->Render(0, t);
        }
    }
    if (when > kShowEnd) {
        done = true;
    }
}

void Demo::SaveState(ShowState* state) const {
    state->motion = MotionTape{};
    for (const DemoPart* part : {part1, part2, part3, part4}) {
        part->SaveMotion(state->motion);
    }
    state->random = rng::detail::state;
    SaveLastingGl(&state->gl);
    state->done = done;
    state->frames = frames;
}

void Demo::RestoreState(const ShowState& state) {
    MotionTape tape = state.motion;
    tape.Rewind();
    for (DemoPart* part : {part1, part2, part3, part4}) {
        part->RestoreMotion(tape);
    }
    rng::detail::state = state.random;
    RestoreLastingGl(state.gl);
    done = state.done;
    frames = state.frames;
}

bool Demo::ComeBackFor(i64 frame) {
    const i64 first = FirstFrameToDraw(frame, kGridRate);
    i64 taken = 0;
    const ShowState* state =
        checkpoints != nullptr ? checkpoints->AtOrBefore(first, &taken) : nullptr;
    if (state == nullptr || (frameDrawn < first && taken <= frameDrawn + 1)) {
        return frameDrawn < first; // on from the frame on screen
    }
    RestoreState(*state);
    frameDrawn = taken - 1;
    return true;
}

// Forgetting the pointer makes a second call harmless and turns HasWindow false.
void Demo::Shutdown() {
    if (window != nullptr) {
        window->Kill();
        delete window;
        window = nullptr;
    }
}

// Called from GLWindow::Resize once the viewport and projection are set; the show has nothing of
// its own to adjust.
void Demo::OnResize() {}
