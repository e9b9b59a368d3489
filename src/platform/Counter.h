#pragma once

#include "base/IntTypes.h"

// The performance counter: a monotonic tick count and its rate. It follows a
// clock: the real one, a virtual one that moves only when told to, so that tests
// and capture run the show at an exact frame rate, or a warped one for
// end-to-end checks that need to reach a late moment of the show quickly. While
// the show's frame grid is on, the counter stands at a frame instead and the
// clock runs on underneath.
namespace platform {

// False (and 0) when there is no counter.
bool QueryPerformanceCounter(i64* value);
bool QueryPerformanceFrequency(i64* frequency);

// The virtual counter starts at 0 with the given ticks per second (0 acts as a
// machine with no counter).
void UseVirtualCounter(i64 frequency);
void AdvanceVirtualCounter(i64 ticks);
void SetVirtualCounter(i64 value);

// The real clock, but running fastRate times real speed until breakSeconds of
// counted time have passed since the counter's first reading, and slowRate times
// after that. Refused (false, the counter left as it was) unless both rates lie
// between kMinWarpRate and kMaxWarpRate and the break between 0 and kMaxWarpBreak.
bool UseWarpedCounter(double breakSeconds, double fastRate, double slowRate);

// The counter's ticks are nanoseconds in 63 bits, some 292 years. A rate above a
// million would run through them in under three hours of real time; below a
// millionth, one tick would take more than a real millisecond.
inline constexpr double kMinWarpRate = 1e-6;
inline constexpr double kMaxWarpRate = 1e6;
inline constexpr double kMaxWarpBreak = 1e9; // seconds, some 32 years
bool WarpRateAllowed(double rate);
bool WarpBreakAllowed(double breakSeconds);

// Seconds of counted time as ticks of the real counter: pinned to 0 below and to
// the largest count above, where the show is long over (NaN counts as 0).
i64 SecondsToTicks(double seconds);

void UseRealCounter();

// The show's frame grid. While it is on, the counter counts framesPerSecond ticks
// a second and stands at the frame the show's loop is running, so every
// stopwatch of the show reads that frame's show time: k / framesPerSecond for
// frame k, rounded to single precision as capture rounds it. A stopwatch reads
// the frequency when it is made, so the grid goes on before the show's are.
void UseFrameGrid(i64 framesPerSecond);
void SetGridFrame(i64 frame);
void StopFrameGrid();

// The clock the counter follows when no grid is on, in its own ticks.
bool QueryClock(i64* value);
bool QueryClockFrequency(i64* frequency);
bool ClockIsVirtual();
// Real nanoseconds until the clock reads ticks: 0 once it does, and always 0 on a
// virtual clock, which has no real time to wait through. A warped clock is taken
// at its present rate, which may bring the moment early, never late.
i64 RealNanosecondsUntil(i64 ticks);

} // namespace platform
