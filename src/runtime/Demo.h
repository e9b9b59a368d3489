#pragma once

#include "base/IntTypes.h"
#include "runtime/DemoPart.h"
#include "runtime/ResizeListener.h"

class GLWindow;
class HiResTimer;
class MusicPlayer;
class ShowCheckpoints;
struct ShowState;

// How the loop meets the clock.
enum class Pacing {
    // A frame on every pass at whatever the clock reads: for a caller that moves
    // the clock itself frame by frame (capture and its tests, the page).
    EveryPass,
    // The frames of the 60 fps show on any display: frame k has show time k / 60,
    // and each pass draws the latest frame whose time the clock has reached, or
    // nothing when that one is on screen already. Frames passed over run on the
    // state keeper first, so motion counted per frame keeps time with the music.
    FrameGrid,
};

// The show: its window, music, stopwatch and four timed parts, and the loop
// that plays them. Called in the order construct, Init, Run, Shutdown, delete.
class Demo final : public ResizeListener {
public:
    Demo(const char* title, int width, int height, int bits, bool fullscreen,
         PartMaker makePart = MakePlainPart, Pacing pacing = Pacing::EveryPass);
    ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // Prepares the four parts (textures, pictures, fonts, scenes).
    void Init();
    // Shows the window and plays the show; the process exit code.
    int Run();
    void Shutdown();
    void OnResize() override;

    // Run in pieces, for a player that keeps the show's clock itself: Begin is
    // Run's start-up (window shown, stopwatches started, song started; false when
    // the window cannot be shown, or when a signal has asked the program to end,
    // which Run then returns as 128 plus its number), DrawFrame the loop's frame step at the show
    // time the stopwatch reads now, End what follows the loop (the music closed).
    bool Begin();
    void DrawFrame();
    // Run's loop one iteration at a time, for a host that owns the loop (a
    // browser's animation frames): a waiting message, Esc, F12 or the frame-rate
    // readout, then a frame (on the frame grid: the frame due, if it is not on
    // screen yet; a pass that found nothing to do and no frame due then waits for
    // a message or the next frame's time). False once the show is over (a quit
    // taken, which draws nothing, or the frame past the end drawn). Run is Begin,
    // Step until false, then Finish, which is End and the exit code.
    bool Step();
    int Finish();
    // On the frame grid: the frame on screen, -1 before the first.
    i64 FrameOnScreen() const { return frameDrawn; }
    // True once a frame past the end of the show has been drawn.
    bool IsDone() const { return done; }
    void End();

    // Between two frames: everything the frames after depend on, and putting it
    // back, so that the show goes on from an earlier or later moment exactly as
    // it went from there (the show's clock is the caller's to set).
    void SaveState(ShowState* state) const;
    void RestoreState(const ShowState& state);

    // On the frame grid: every frame the loop runs, kept or drawn, first offers
    // the show's state to checkpoints (not owned; null keeps none).
    void KeepCheckpoints(ShowCheckpoints* into) { checkpoints = into; }
    // On the frame grid, with checkpoints kept: makes the next passes reach frame
    // (once the clock stands there) from the latest checkpoint at or before the
    // first frame they must draw for it, when the show is past that or the
    // checkpoint is nearer than the frame on screen. False, changing nothing,
    // when the show is past it and holds no checkpoint at or before it.
    bool ComeBackFor(i64 frame);

    // False when the window could not be created; the show cannot go on then.
    bool HasWindow() const { return window != nullptr; }
    GLWindow* GetWindow() { return window; }

    static constexpr int kMixRate = 44000;
    // The frame rate its makers timed the show at: of the frame grid.
    static constexpr i64 kGridRate = 60;

    // Whether a show that finds no audio device says so on standard error. The
    // show does; a player that builds the show anew at every reload says it once.
    static inline bool reportMissingSound = true;

private:
    void MakeParts(PartMaker makePart);
    DemoPart* Part(int number);
    // The timeline at the stopwatch's time: the frame step without its swap.
    void RunTimeline();
    void RunDueFrame(bool idle);
    i64 DueFrame() const;
    i64 ClockTicksOfFrame(i64 frame) const;

    bool done;
    const Pacing pacing;
    // On the frame grid: the clock's reading when the stopwatch started, its
    // rate, and the frame on screen (-1 before the first).
    i64 clockStart = 0;
    i64 clockRate = 0;
    i64 frameDrawn = -1;
    ShowCheckpoints* checkpoints = nullptr;
    // The loop's own state, kept between steps.
    char baseTitle[256] = {};
    i32 frames = 0;
    bool showFps = false;
    bool begun = false; // the last Begin succeeded
    bool quitTaken = false;
    int quitCode = 0;
    char title[256];
    GLWindow* window;
    MusicPlayer* music;
    const char* musicFile;
    HiResTimer* timer;
    DemoPart* part1;
    DemoPart* part2;
    DemoPart* part3;
    DemoPart* part4;
};
