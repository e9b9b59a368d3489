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
// after that.
void UseWarpedCounter(double breakSeconds, double fastRate, double slowRate);

void UseRealCounter();

} // namespace platform
