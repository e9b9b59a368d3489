/*
 * Answers clock readings from one of three sources: the monotonic system clock, a counter that
 * moves only when told to, or real time run at one pace up to a break and at another after it. The
 * Use functions pick the source in state shared by the whole file, and the query functions then
 * answer for it. Nothing here locks, so calls from several threads need their own ordering.
 */
#include "platform/Counter.h"

#include <cstdint>
#include <ctime>

namespace platform {

namespace {

enum class Source { Real, Virtual, Warped };

Source source = Source::Real;
constexpr i64 kRealFrequency = 1000000000; // nanoseconds of CLOCK_MONOTONIC

i64 virtualFrequency = 0;
i64 virtualValue = 0;

double warpBreak = 0.0;
double warpFast = 1.0;
double warpSlow = 1.0;
bool warpStarted = false;
i64 warpOrigin = 0;

i64 RealNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<i64>(now.tv_sec) * kRealFrequency + now.tv_nsec;
}

// Real seconds since the warped clock's first reading.
double WarpElapsed() {
    const i64 real = RealNow();
    // The origin is taken at the first reading, not when the source is chosen, so time spent in
    // between does not count.
    if (!warpStarted) {
        warpStarted = true;
        warpOrigin = real;
    }
    return static_cast<double>(real - warpOrigin) / kRealFrequency;
}

double WarpFastSpan() {
    return warpBreak / warpFast; // real seconds until the break
}

// With a break at 10, fast 2 and slow 0.5, the fast span lasts 5 real seconds; after 7 the clock
// shows 10 + 2 * 0.5 = 11 seconds.
i64 WarpedNow() {
    const double elapsed = WarpElapsed();
    const double counted = elapsed <= WarpFastSpan()
                               ? elapsed * warpFast
                               : warpBreak + (elapsed - WarpFastSpan()) * warpSlow;
    return SecondsToTicks(counted);
}

} // namespace

i64 SecondsToTicks(double seconds) {
    // 2^63 as a double: every double below it converts to a value i64 holds.
    constexpr double kTicksEnd = 9223372036854775808.0;
    const double ticks = seconds * kRealFrequency;
    // Written as a negation so that NaN, which fails every comparison, also gives 0 and never
    // reaches the cast.
    if (!(ticks > 0.0)) {
        return 0;
    }
    if (!(ticks < kTicksEnd)) {
        return INT64_MAX;
    }
    return static_cast<i64>(ticks);
}

bool WarpRateAllowed(double rate) {
    return rate >= kMinWarpRate && rate <= kMaxWarpRate;
}

bool WarpBreakAllowed(double breakSeconds) {
    return breakSeconds >= 0.0 && breakSeconds <= kMaxWarpBreak;
}

bool QueryClock(i64* value) {
    switch (source) {
    case Source::Virtual:
        *value = virtualValue;
        return virtualFrequency != 0;
    case Source::Warped:
        *value = WarpedNow();
        return true;
    case Source::Real:
        break;
    }
    *value = RealNow();
    return true;
}

bool QueryClockFrequency(i64* frequency) {
    *frequency = source == Source::Virtual ? virtualFrequency : kRealFrequency;
    return *frequency != 0;
}

bool ClockIsVirtual() {
    return source == Source::Virtual;
}

i64 RealNanosecondsUntil(i64 ticks) {
    // Waiting in real time would not move a virtual counter, so there is nothing to wait for.
    if (source == Source::Virtual) {
        return 0;
    }
    i64 now = 0;
    QueryClock(&now);
    if (now >= ticks) {
        return 0;
    }
    const i64 left = ticks - now;
    if (source == Source::Real) {
        return left;
    }
    // Before the break the clock may change pace on the way: the faster of the two
    // never overshoots.
    const double rate =
        WarpElapsed() <= WarpFastSpan() ? (warpFast > warpSlow ? warpFast : warpSlow) : warpSlow;
    // One second left at rate 2 is half a real second. If the slower pace sets in meanwhile, the
    // target is not yet reached and the caller has to ask again.
    return static_cast<i64>(static_cast<double>(left) / rate);
}

void UseVirtualCounter(i64 frequency) {
    source = Source::Virtual;
    virtualFrequency = frequency;
    virtualValue = 0;
}

void AdvanceVirtualCounter(i64 ticks) {
    virtualValue += ticks;
}

void SetVirtualCounter(i64 value) {
    virtualValue = value;
}

bool UseWarpedCounter(double breakSeconds, double fastRate, double slowRate) {
    if (!WarpBreakAllowed(breakSeconds) || !WarpRateAllowed(fastRate) ||
        !WarpRateAllowed(slowRate)) {
        return false;
    }
    source = Source::Warped;
    warpBreak = breakSeconds;
    warpFast = fastRate;
    warpSlow = slowRate;
    // Makes the next reading the new zero, even when the warped clock was already running.
    warpStarted = false;
    return true;
}

void UseRealCounter() {
    source = Source::Real;
}

} // namespace platform
