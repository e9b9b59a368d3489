#pragma once

#include "base/IntTypes.h"

// The performance counter: a monotonic tick count and its rate. It can be
// replaced by a virtual counter that moves only when told to, so that tests and
// capture run the show at an exact frame rate, or by a warped one for
// end-to-end checks that need to reach a late moment of the show quickly.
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

} // namespace platform
