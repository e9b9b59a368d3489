#pragma once

#include "base/IntTypes.h"

// The clocks of the browser build. The host's clock either stands at a value
// the host sets (the frames before a moment asked for in the address) or runs;
// while a song plays it runs on the song's own clock, the position the listener
// hears, so that picture and music stay in step, and with no song playing on the
// page's monotonic clock. The performance counter the show reads is a second
// value the host sets frame by frame: the show time of the frame being run, on
// the grid of 60 frames a second.
namespace platform {

// 60 frames a second fall on whole ticks, and tick counts divide by this rate in
// double precision exactly as frame numbers divide by 60.
inline constexpr i64 kWebTicksPerSecond = 60'000'000;
inline constexpr i64 kWebTicksPerFrame = kWebTicksPerSecond / 60;

// Holds the host's clock at ticks until RunClock; a song playing stops, and
// RunClock starts it again at the clock's moment.
void StepClockTo(i64 ticks);
// The host's clock runs on from where it stands. A song asked to play while it
// stood starts now, at the position the clock has moved on by since that request.
void RunClock();
bool ClockRuns();
// The host's clock now: never less than its last reading.
i64 ReadClock();

// What the performance counter gives the show from now on.
void SetShowCounter(i64 ticks);
// The last value the performance counter gave the show.
i64 LastClockReading();

// For the sound layer: a song starts or stops. While one plays, the host's clock
// is the value it had when the song was asked to start plus the song's position.
void SongAsked();
void SongStopped();

} // namespace platform
