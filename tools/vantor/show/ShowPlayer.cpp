#include "ShowPlayer.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "TimelineBar.h"
#include "gl/Gl.h"
#include "gl/StateKeeper.h"
#include "pictures_io/PictureFiles.h"
#include "platform/Counter.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "runtime/Demo.h"
#include "runtime/FrameHandOff.h"
#include "runtime/FrameReadback.h"
#include "runtime/GLWindow.h"
#include "runtime/Rasterising.h"
#include "runtime/Show.h"
#include "runtime/ShowSeeker.h"
#include "runtime/Timeline.h"

namespace {

using Clock = std::chrono::steady_clock;

// One frame of the motion in counter ticks. The counter runs at the frame rate
// times this, so frame k reads k / rate seconds, rounded as k / rate is: the
// same show time as capture gives it.
constexpr i64 kTicksPerFrame = 1000000;
constexpr long kFreeRunningRate = 60; // the show's own: of the frame grid free-running
constexpr i64 kJumpSeconds = 5;
constexpr auto kSeekSlice = std::chrono::milliseconds(40); // between looks at the keys
constexpr auto kTitleEvery = std::chrono::milliseconds(250);
constexpr auto kIdleWait = std::chrono::milliseconds(10);
constexpr auto kFallenBehind = std::chrono::milliseconds(250);
constexpr auto kBarLingers = std::chrono::seconds(2); // after the pointer last moved

const char* const kPartNames[] = {"", "title", "DNA", "logo", "cube"};

// Hundredths as a clock shows them, cut rather than rounded, with room for the float
// just under one (70.1f is 70.0999985): a single step at 60 fps shows.
std::string Hundredths(double seconds) {
    const long hundredths = static_cast<long>(std::floor(seconds * 100.0 + 1e-2));
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
    return text;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

class Player {
public:
    Player(const PlayerSettings& settings, const Console& console, const PlayerWatch& watch)
        : settings(settings), console(console), watch(watch),
          rate(settings.fps > 0 ? settings.fps : kFreeRunningRate),
          frequency(rate * kTicksPerFrame), paused(settings.paused) {}

    int Run();

private:
    static void OnPresent(platform::WindowHandle window, void* context);

    double ShowTime(i64 ticks) const {
        return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(frequency));
    }
    i64 FirstFrameAtOrAfter(const Decimal& time) const {
        const i64 frames = (time.units * rate + time.scale - 1) / time.scale;
        return frames * kTicksPerFrame;
    }
    i64 RealTimeTicks() const;
    Clock::time_point RealTimeOf(i64 ticks) const;
    i64 DueFrame() const;
    // The time the maker is looking at: the frame on screen, or the one sought.
    i64 Now() const { return seeking || shown < 0 ? target : shown; }

    bool Build();
    void TearDown();
    void HandleMessages();
    void OnKey(u32 key, bool repeat);
    void StepForward();
    void JumpTo(i64 ticks);
    void OnPointer(u32 message, i64 lParam);
    void KeepBarInView();
    TimelineBar Bar() const;
    void RequestRebuild(i64 ticks);
    void SetPaused(bool on);
    void Resume();
    void StartSeek(i64 ticks);
    void RunSeekSlice();
    void FinishSeek();
    void PlayOn();
    bool RunKept(i64 until, Clock::time_point stopAt);
    void GoToFrame(i64 ticks);
    void ShowFrame(i64 ticks);
    void WaitUntil(Clock::time_point when);
    void EndOfShow();
    void ShowBlank();
    void SaveFrame();
    void UpdateTitle();
    void Watch();

    const PlayerSettings& settings;
    const Console& console;
    const PlayerWatch& watch;
    const i64 rate;
    const i64 frequency;

    Demo* demo = nullptr;
    ShowSeeker* seeker = nullptr; // the frames of the show built, through its checkpoints
    int builds = 0;
    i64 next = 0;   // the counter of the next frame run or drawn one frame on
    i64 shown = -1; // the counter of the frame on screen
    i64 target = 0; // while seeking: the first frame to show is the first at or after it
    i64 seekFrom = 0;
    bool seeking = false;
    bool paused;
    bool frameWanted = false; // draw one frame while paused: wanted
    i64 wanted = 0;
    bool rebuildPending = false;
    i64 rebuildAt = 0;
    bool quit = false;
    int exitCode = 0;
    bool shift = false;

    // The timeline: shown while the pointer moves over the window or drags it.
    bool barShown = false;
    bool dragging = false;
    bool drawingShown = false; // the frame being drawn is the one shown
    Clock::time_point pointerMoved;

    bool readBack = false;
    FramePixels frame;       // of the frame on screen, when it was read back
    bool frameKept = false;  // frame holds the frame on screen
    bool saveWanted = false; // save the next frame drawn

    Clock::time_point baseReal; // free-running: the counter was baseTicks then
    i64 baseTicks = 0;
    int framesShown = 0;

    bool showFps = false;
    Clock::time_point fpsSince;
    int fpsFrames = 0;
    int fps = -1;
    Clock::time_point titleAt;
    Clock::time_point seekStarted; // when the frames before the moment began to run
    bool titleDirty = true;
    std::string title;
};

void Player::OnPresent(platform::WindowHandle window, void* context) {
    Player& player = *static_cast<Player*>(context);
    if (player.readBack) {
        ReadBackFrame(window, ReadArea::FrameBox, &player.frame);
    }
    // Over the frame, after it is read back: S saves the show's frame alone.
    if (player.drawingShown && (player.barShown || player.dragging)) {
        player.Bar().Draw(player.ShowTime(player.seeker->Next() * kTicksPerFrame));
    }
}

TimelineBar Player::Bar() const {
    TimelineBar bar;
    if (demo != nullptr) {
        const platform::WindowHandle window = demo->GetWindow()->GetHandle();
        int width = 0;
        platform::GetClientSize(window, &width, &bar.drawableHeight);
        const platform::FrameBox box = platform::GetFrameBox(window);
        bar.x = box.x;
        bar.y = box.y;
        bar.width = box.width;
        bar.height = box.height;
    }
    return bar;
}

i64 Player::RealTimeTicks() const {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - baseReal).count();
    return baseTicks + static_cast<i64>(static_cast<__int128>(elapsed) * frequency / 1000000000);
}

Clock::time_point Player::RealTimeOf(i64 ticks) const {
    return baseReal + std::chrono::nanoseconds(static_cast<i64>(
                          static_cast<__int128>(ticks - baseTicks) * 1000000000 / frequency));
}

// Free-running: the latest frame whose time real time has reached, on the grid
// of the frame rate, up to the show's last.
i64 Player::DueFrame() const {
    const i64 last = LastShowFrame(rate) * kTicksPerFrame;
    const i64 due = RealTimeTicks() / kTicksPerFrame * kTicksPerFrame;
    return due < last ? due : last;
}

int Player::Run() {
    platform::Presentation presentation;
    presentation.scale = settings.fullscreen ? 1 : settings.scale;
    presentation.fillDesktop = settings.fullscreen;
    presentation.keepDisplayMode = true;
    presentation.keepWindow = true;
    platform::SetPresentation(presentation);
    platform::SetPresentHook(OnPresent, this);
    SoundHold(true);
    RequestRebuild(FirstFrameAtOrAfter(settings.seek));
    fpsSince = Clock::now();

    while (!quit) {
        if (rebuildPending) {
            rebuildPending = false;
            TearDown();
            if (!Build()) {
                exitCode = 1;
                break;
            }
            StartSeek(rebuildAt);
        }
        HandleMessages();
        if (quit || rebuildPending) {
            continue;
        }
        KeepBarInView();
        if (seeking) {
            RunSeekSlice();
        } else if (!paused && !dragging) {
            PlayOn();
        } else if (frameWanted) {
            frameWanted = false;
            GoToFrame(wanted);
        } else {
            platform::WaitMessage(std::chrono::nanoseconds(kIdleWait).count());
        }
        UpdateTitle();
        Watch();
    }

    TearDown();
    Demo::reportMissingSound = true; // the next player says it again, once
    platform::SetPresenting(true);
    platform::SetPresentHook(nullptr, nullptr);
    platform::SetPresentation(platform::Presentation{});
    SoundHold(false);
    platform::UseRealCounter();
    return exitCode;
}

bool Player::Build() {
    // Nothing of the building and the frames run before the moment is shown: the
    // window keeps the picture it has.
    platform::SetPresenting(false);
    platform::UseVirtualCounter(frequency);
    demo = new Demo(kShowTitle, kShowWidth, kShowHeight, kShowBits, kShowFullscreen,
                    settings.makePart);
    if (!demo->HasWindow()) {
        delete demo;
        demo = nullptr;
        return false;
    }
    // The title says what is sought while the show is built.
    seeking = true;
    target = rebuildAt;
    seekFrom = 0;
    seekStarted = Clock::now();
    next = 0;
    titleDirty = true;
    title.clear();
    UpdateTitle();
    demo->Init();
    if (!demo->Begin()) {
        demo->Shutdown();
        delete demo;
        demo = nullptr;
        return false;
    }
    if (builds == 0) {
        ShowBlank();
    }
    seeker = new ShowSeeker(demo, long(rate), kTicksPerFrame);
    ++builds;
    // The first show said whether it found no audio device; the ones built anew
    // after it find the same.
    Demo::reportMissingSound = false;
    next = 0;
    shown = -1;
    framesShown = 0;
    frameKept = false;
    return true;
}

void Player::TearDown() {
    if (demo == nullptr) {
        return;
    }
    // A show taken down in the middle of a seek leaves nothing kept for the next.
    gl::StopKeeping();
    delete seeker;
    seeker = nullptr;
    demo->End();
    demo->Shutdown();
    delete demo;
    demo = nullptr;
}

// A window just shown holds no picture yet; black until the first frame.
// Everything it changes is put back, so the show's frames stay as they are.
void Player::ShowBlank() {
    gl::PushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::PopAttrib();
    platform::SetPresenting(true);
    demo->GetWindow()->SwapBuffers();
    platform::SetPresenting(false);
}

void Player::HandleMessages() {
    platform::Message message;
    while (!quit && platform::PeekAndRemoveMessage(&message)) {
        switch (message.message) {
        case platform::WM_QUIT:
        case platform::WM_CLOSE:
            // Not for the window procedure, which would end the process there and
            // then: the player takes the show down itself.
            quit = true;
            if (message.message == platform::WM_QUIT && message.wParam != 0) {
                exitCode = static_cast<int>(message.wParam); // the show failed
            }
            return;
        case platform::WM_MOUSEMOVE:
        case platform::WM_LBUTTONDOWN:
        case platform::WM_LBUTTONUP:
            OnPointer(message.message, message.lParam);
            break;
        case platform::WM_KEYDOWN:
        case platform::WM_KEYUP: {
            const bool down = message.message == platform::WM_KEYDOWN;
            if (message.wParam == platform::VK_SHIFT) {
                shift = down;
            } else if (down) {
                OnKey(static_cast<u32>(message.wParam), (message.lParam & (i64{1} << 30)) != 0);
            }
            break;
        }
        default:
            break;
        }
        platform::TranslateMessage(&message);
        platform::DispatchMessage(&message);
        if (rebuildPending) {
            return; // the rest belongs to the show built next
        }
    }
}

void Player::OnKey(u32 key, bool repeat) {
    const i64 jump = kJumpSeconds * frequency;
    if (key == platform::VK_RIGHT && shift) {
        JumpTo(Now() + jump);
    } else if (key == platform::VK_LEFT && shift) {
        JumpTo(Now() > jump ? Now() - jump : 0);
    } else if (key == platform::VK_RIGHT) {
        if (paused && shown >= 0) {
            StepForward();
        }
    } else if (repeat) {
        return; // held keys repeat only the steps and jumps
    } else if (key == platform::VK_ESCAPE) {
        quit = true;
    } else if (key == platform::VK_SPACE) {
        SetPaused(!paused);
    } else if (key == platform::VK_HOME) {
        JumpTo(0);
    } else if (key == 'R') {
        RequestRebuild(Now());
    } else if (key == 'S') {
        if (!seeking && frameKept) {
            SaveFrame();
        } else {
            saveWanted = true;
        }
    } else if (key == platform::VK_F12) {
        showFps = !showFps;
        titleDirty = true;
    }
}

// One frame on from where the player is going. Taps that come before the frame is
// drawn each take their step: the frames passed over run unseen, as in a seek, so
// that what the parts count per frame stays as in the show.
void Player::StepForward() {
    if (!seeking && demo->IsDone()) {
        EndOfShow();
    } else if (seeking) {
        target += kTicksPerFrame;
        titleDirty = true;
    } else if (frameWanted) {
        JumpTo(wanted + kTicksPerFrame);
    } else {
        wanted = shown + kTicksPerFrame;
        frameWanted = true;
    }
}

// Either way from the latest checkpoint at or before the moment, or on from the
// frame reached when that is nearer: what the parts count per frame arrives as in
// the show. Only a show that has run no frame yet goes back by being built anew.
void Player::JumpTo(i64 ticks) {
    const i64 last = static_cast<i64>(kShowEnd) * frequency;
    ticks = ticks < last ? ticks : last;
    if (seeking && ticks >= next) {
        target = ticks;
        titleDirty = true;
        return;
    }
    if (!seeker->GoTowards(seeker->FirstDrawnFor(ticks / kTicksPerFrame))) {
        RequestRebuild(ticks);
        return;
    }
    next = seeker->Next() * kTicksPerFrame;
    StartSeek(ticks);
}

// The pointer shows the timeline; pressed on it, it drags the show to the moment
// under it, and every position it passes shows its frame. On release the show (and
// its song) goes on from there, unless paused.
void Player::OnPointer(u32 message, i64 lParam) {
    const int x = static_cast<std::int16_t>(lParam & 0xffff);
    const int y = static_cast<std::int16_t>(lParam >> 16 & 0xffff);
    const TimelineBar bar = Bar();
    pointerMoved = Clock::now();
    if (!barShown) {
        barShown = true;
        if (paused && shown >= 0 && !seeking) {
            wanted = shown; // the frame on screen again, with the bar over it
            frameWanted = true;
        }
    }
    if (message == platform::WM_LBUTTONDOWN && bar.Grabs(x, y)) {
        dragging = true;
        SoundHold(true);
    }
    if (!dragging) {
        return;
    }
    const double seconds = bar.SecondsAt(x);
    const i64 ticks = static_cast<i64>(std::llround(seconds * double(rate))) * kTicksPerFrame;
    if (ticks != Now() || shown < 0) {
        JumpTo(ticks);
    }
    if (message == platform::WM_LBUTTONUP) {
        dragging = false;
        if (!paused && !seeking) {
            Resume();
        }
    }
}

// Hidden again once the pointer has rested a while, unless it drags; a paused
// frame is drawn again without it.
void Player::KeepBarInView() {
    if (!barShown || dragging || Clock::now() - pointerMoved < kBarLingers) {
        return;
    }
    barShown = false;
    if (paused && shown >= 0 && !seeking) {
        wanted = shown;
        frameWanted = true;
    }
}

void Player::RequestRebuild(i64 ticks) {
    rebuildPending = true;
    rebuildAt = ticks;
    seeking = false;
    frameWanted = false;
    saveWanted = false;
    SoundHold(true);
}

void Player::SetPaused(bool on) {
    paused = on;
    titleDirty = true;
    if (seeking) {
        return; // the end of the seek starts or holds the show
    }
    if (paused) {
        SoundHold(true);
        // The frame drawn now is the one that stays, read back for S: free-running,
        // the one due by now, with those passed over run kept.
        wanted = next;
        if (settings.fps == 0 && DueFrame() > wanted) {
            wanted = DueFrame();
        }
        frameWanted = true;
    } else {
        frameWanted = false;
        Resume();
    }
}

// The show goes on from the frame on screen, and the song from its time.
void Player::Resume() {
    if (demo->IsDone()) {
        EndOfShow();
        return;
    }
    baseTicks = settings.fps > 0 || shown < 0 ? next : shown;
    baseReal = Clock::now();
    SoundSeek(ShowTime(baseTicks));
    SoundHold(false);
}

void Player::StartSeek(i64 ticks) {
    target = ticks;
    seekFrom = next;
    seekStarted = Clock::now();
    seeking = true;
    frameKept = false;
    titleDirty = true;
    SoundHold(true);
    if (next >= target) {
        FinishSeek();
    }
}

void Player::RunSeekSlice() {
    if (RunKept(target, Clock::now() + kSeekSlice) && next >= target) {
        FinishSeek();
    }
}

// The frames from next up to until (not included) run on the state keeper, unseen,
// until stopAt comes. False when the show ended on the way.
bool Player::RunKept(i64 until, Clock::time_point stopAt) {
    platform::SetPresenting(false);
    while (next < until) {
        const i64 after = next + kTicksPerFrame;
        seeker->RunFrame(MustDrawForNextFrame(ShowTime(after), after >= target));
        next = seeker->Next() * kTicksPerFrame;
        if (demo->IsDone()) {
            EndOfShow();
            return false;
        }
        if (Clock::now() >= stopAt) {
            break;
        }
    }
    return true;
}

// The one way to a frame of the grid from where the show is: back through a
// checkpoint when the show is past it, the frames before it run kept, so what the
// parts count per frame arrives as in the show, then it is drawn.
void Player::GoToFrame(i64 ticks) {
    if (ticks < next) {
        if (!seeker->GoTowards(seeker->FirstDrawnFor(ticks / kTicksPerFrame))) {
            RequestRebuild(ticks);
            return;
        }
        next = seeker->Next() * kTicksPerFrame;
    }
    if (RunKept(ticks, Clock::time_point::max())) {
        ShowFrame(ticks);
    }
}

// With a fixed frame rate each frame waits for its moment in real time, and a
// machine too slow for the rate is not made to catch up. Free-running, the frame
// shown is the one due by real time, on the 60 fps grid: a display faster than
// that draws nothing until the next is due, a slower one runs the frames it
// passes over kept. Keys are handled while a frame waits.
void Player::PlayOn() {
    const Clock::time_point now = Clock::now();
    if (settings.fps > 0) {
        const Clock::time_point due = RealTimeOf(next);
        if (now < due) {
            WaitUntil(due);
            return;
        }
        if (now - due > kFallenBehind) {
            baseTicks = next;
            baseReal = now;
        }
        GoToFrame(next);
        return;
    }
    const i64 due = DueFrame();
    if (due < next) {
        WaitUntil(RealTimeOf(next));
        return;
    }
    GoToFrame(due);
}

void Player::WaitUntil(Clock::time_point when) {
    const auto left = when - Clock::now();
    if (left > Clock::duration::zero()) {
        platform::WaitMessage(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count());
    }
}

void Player::FinishSeek() {
    seeking = false;
    titleDirty = true;
    if (paused || dragging) {
        wanted = next;
        frameWanted = true;
        return;
    }
    baseTicks = next;
    baseReal = Clock::now();
    SoundSeek(ShowTime(next));
    SoundHold(false);
}

void Player::ShowFrame(i64 ticks) {
    if (seeker->Next() * kTicksPerFrame != ticks) {
        GoToFrame(ticks); // the frames before it first, unseen
        return;
    }
    platform::SetPresenting(true);
    readBack = paused || saveWanted;
    drawingShown = true;
    seeker->RunFrame(true);
    drawingShown = false;
    frameKept = readBack;
    readBack = false;
    shown = ticks;
    next = ticks + kTicksPerFrame;
    ++framesShown;
    ++fpsFrames;
    if (paused) {
        titleDirty = true;
    }
    if (saveWanted) {
        saveWanted = false;
        SaveFrame();
    }
    // Paused on the last frame, the show holds it; it ends once it goes on.
    if (demo->IsDone() && !paused) {
        EndOfShow();
    }
}

void Player::EndOfShow() {
    if (settings.loop) {
        RequestRebuild(0);
    } else {
        quit = true;
    }
}

void Player::SaveFrame() {
    const std::string name = "frame_at_" + ShotTime(shown / kTicksPerFrame, rate);
    std::string path = settings.shotsDir + "/" + name + ".png";
    for (int copy = 2; FileExists(path); ++copy) {
        path = settings.shotsDir + "/" + name + "_" + std::to_string(copy) + ".png";
    }
    std::string problem;
    if (WritePng(path, {frame.pixels.data(), frame.width, frame.height}, &problem)) {
        std::fprintf(console.out, "vantor play: saved %s\n", path.c_str());
        std::fflush(console.out);
    } else {
        // A frame asked for and not saved is a failure the exit code shows.
        std::fprintf(console.err, "vantor play: cannot write '%s': %s\n", path.c_str(),
                     problem.c_str());
        exitCode = 1;
    }
}

void Player::UpdateTitle() {
    const Clock::time_point now = Clock::now();
    if (now - fpsSince >= std::chrono::seconds(1)) {
        const double seconds = std::chrono::duration<double>(now - fpsSince).count();
        fps = static_cast<int>(std::lround(fpsFrames / seconds));
        fpsFrames = 0;
        fpsSince = now;
    }
    if (!titleDirty && now - titleAt < kTitleEvery) {
        return;
    }
    std::string text;
    if (seeking) {
        const i64 span = target - seekFrom;
        const i64 done = next - seekFrom;
        const int percent = span > 0 ? static_cast<int>(done * 100 / span) : 100;
        // The time left at the pace so far, as capture's bar tells it, once there is
        // a pace to go by.
        const double elapsed = std::chrono::duration<double>(now - seekStarted).count();
        const double left =
            done > 0 && elapsed >= 0.5 ? elapsed * double(span - done) / double(done) : -1.0;
        text = SeekingTitle(ShowTime(target), percent, left);
    } else {
        text = PlayerTitle(ShowTime(shown < 0 ? target : shown), paused, showFps, fps);
    }
    titleDirty = false;
    titleAt = now;
    if (text != title && demo != nullptr) {
        title = text;
        demo->GetWindow()->SetTitle(title.c_str());
    }
}

void Player::Watch() {
    if (!watch || demo == nullptr) {
        return;
    }
    PlayerState state;
    state.window = demo->GetWindow();
    state.showTime = shown >= 0 ? ShowTime(shown) : 0.0;
    state.frame = shown >= 0 ? shown / kTicksPerFrame : -1;
    state.paused = paused;
    state.seeking = seeking || rebuildPending;
    state.framesShown = framesShown;
    state.builds = builds;
    state.title = title;
    watch(state);
}

} // namespace

int PlayShowInWindow(const PlayerSettings& settings, const Console& console,
                     const PlayerWatch& watch) {
    Player player(settings, console, watch);
    return player.Run();
}

std::string PlayerTitle(double showTime, bool paused, bool readout, int fps) {
    std::string part = "between parts";
    for (const TimelineSlot& slot : kTimeline) {
        if (SlotHolds(slot, showTime)) {
            part = slot.action == TimelineAction::WhiteFlash
                       ? std::string("white flash")
                       : "part " + std::to_string(slot.part) + " (" + kPartNames[slot.part] + ")";
        }
    }
    std::string title =
        "vantor play  " + Hundredths(showTime) + " s  " + part + (paused ? "  paused" : "");
    if (readout) {
        title += "  " + (fps >= 0 ? std::to_string(fps) : std::string("...")) + " fps";
    }
    return title;
}

std::string ShotTime(i64 frame, long fps) {
    // Cut, in whole numbers: at most 1000 frames a second, the time lies after the
    // frame before.
    const i64 thousandths = frame * 1000 / fps;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(thousandths / 1000),
                  static_cast<long long>(thousandths % 1000));
    return text;
}

std::string SeekingTitle(double target, int percent, double secondsLeft) {
    std::string title =
        "vantor play  seeking " + Hundredths(target) + " s  " + std::to_string(percent) + "%";
    if (secondsLeft >= 0) {
        char left[32];
        std::snprintf(left, sizeof left, "  %.0f s left", secondsLeft);
        title += left;
    }
    return title;
}
