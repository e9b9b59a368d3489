#pragma once

#include <functional>
#include <string>

#include "base/IntTypes.h"
#include "runtime/DemoPart.h"
#include "vantor/cli/Console.h"
#include "vantor/cli/Decimal.h"

class GLWindow;

// The show in a window for the people who make it: the real Demo, parts and
// timeline, with the show's clock in the player's hands. The clock is the
// virtual counter, and it stands only on the frames of the frame rate (60 a
// second when free-running): frame k at k / rate seconds. The frames before a
// moment run one frame apart on the state keeper, drawing nothing and not shown,
// so motion counted per frame arrives exactly as in the show; then frames are
// shown one frame apart paced to real time with a fixed frame rate, or
// free-running the frame due by real time, with the frames a slow machine passes
// over run kept. A jump back or a reload builds the show anew and runs it again
// from 0.
struct PlayerSettings {
    long fps = 0; // frames per second of the motion; 0 runs free, as the show
    Decimal seek; // the show time of the first frame shown
    bool paused = false;
    bool loop = false;
    int scale = 1;
    bool fullscreen = false;
    std::string shotsDir = "."; // where S saves the frame on screen
    PartMaker makePart = MakePlainPart;
};

// What the player is doing, for a watch: tests post keys from it.
struct PlayerState {
    GLWindow* window = nullptr;
    double showTime = 0.0; // of the frame on screen
    i64 frame = -1;        // its number at the frame rate; -1 before the first
    bool paused = false;
    bool seeking = false;
    int framesShown = 0; // since the show was last built
    int builds = 0;      // how often the show has been built: 1 at first, more after a reload
    std::string title;
};
using PlayerWatch = std::function<void(const PlayerState& state)>;

// Plays until Esc, the window is closed, or the show ends (unless it loops).
// The exit code: 0, or 1 when the show's window cannot be made or shown. The
// watch, if any, sees every pass of the loop.
int PlayShowInWindow(const PlayerSettings& settings, const Console& console,
                     const PlayerWatch& watch = {});

// The window's title for a moment: "vantor play  150.23 s  part 4 (cube)", then
// "  paused" and the frame-rate readout "  59 fps" when they apply (fps below 0:
// not measured yet, "  ... fps").
std::string PlayerTitle(double showTime, bool paused, bool readout, int fps);
// The time in the name of a frame S saves (frame_at_T.png): the show time of frame
// number frame at fps frames a second, cut to thousandths, so that `vantor capture
// --at T` at the same frame rate takes that very frame (rounded, a time could name
// the next one).
std::string ShotTime(i64 frame, long fps);
// While the frames before a moment run: "vantor play  seeking 150.00 s  43%  12 s left"
// (secondsLeft below 0: not known yet, left out).
std::string SeekingTitle(double target, int percent, double secondsLeft = -1);
