#pragma once

#include "base/IntTypes.h"

// The performance counter of the browser build. It either stands at a value the
// host sets (the frames before a moment asked for in the address, each at its
// exact show time) or runs; while a song plays it runs on the song's own clock,
// the position the listener hears, so that picture and music stay in step. With
// no song playing it runs on the page's monotonic clock.
namespace platform {

// 60 frames a second fall on whole ticks, and tick counts divide by this rate in
// double precision exactly as frame numbers divide by 60.
inline constexpr i64 kWebTicksPerSecond = 60'000'000;
inline constexpr i64 kWebTicksPerFrame = kWebTicksPerSecond / 60;

// Holds the counter at ticks until RunClock; a song playing stops, and RunClock
// starts it again at the counter's moment.
void StepClockTo(i64 ticks);
// The counter runs on from where it stands. A song asked to play while it stood
// starts now, at the position the counter has moved on by since that request.
void RunClock();
bool ClockRuns();

// The last value the counter gave.
i64 LastClockReading();

// For the sound layer: a song starts or stops. While one plays, the counter is
// the value it had when the song was asked to start plus the song's position.
void SongAsked();
void SongStopped();

} // namespace platform
