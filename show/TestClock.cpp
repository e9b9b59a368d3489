#include "TestClock.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Counter.h"

namespace {

// One line for a value the counter cannot count with; the show then keeps the real clock.
bool RateCountable(const char* name, double rate) {
    if (platform::WarpRateAllowed(rate)) {
        return true;
    }
    std::fprintf(stderr,
                 "brevanti: BREVANTI_TEST_CLOCK: %s %g is beyond the clock (%g to %g times "
                 "real speed), ignored\n",
                 name, rate, platform::kMinWarpRate, platform::kMaxWarpRate);
    return false;
}

} // namespace

void UseTestClockIfAsked() {
    const char* setting = std::getenv("BREVANTI_TEST_CLOCK");
    if (setting == nullptr) {
        return;
    }
    double breakSeconds = 0.0;
    double fast = 1.0;
    double slow = 1.0;
    int used = 0; // characters read: the three numbers must be all there is
    if (std::sscanf(setting, "%lf:%lf:%lf%n", &breakSeconds, &fast, &slow, &used) != 3 ||
        setting[used] != '\0' || !(breakSeconds >= 0.0) || !(fast > 0.0) || !(slow > 0.0)) {
        std::fprintf(stderr, "brevanti: BREVANTI_TEST_CLOCK wants BREAK:FAST:SLOW, ignored\n");
        return;
    }
    if (!platform::WarpBreakAllowed(breakSeconds)) {
        std::fprintf(stderr,
                     "brevanti: BREVANTI_TEST_CLOCK: BREAK %g is beyond the clock (0 to %g "
                     "seconds), ignored\n",
                     breakSeconds, platform::kMaxWarpBreak);
        return;
    }
    if (!RateCountable("FAST", fast) || !RateCountable("SLOW", slow)) {
        return;
    }
    platform::UseWarpedCounter(breakSeconds, fast, slow);
}
