#include "TestClock.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Counter.h"

void UseTestClockIfAsked() {
    const char* setting = std::getenv("BREVANTI_TEST_CLOCK");
    if (setting == nullptr) {
        return;
    }
    double breakSeconds = 0.0;
    double fast = 1.0;
    double slow = 1.0;
    if (std::sscanf(setting, "%lf:%lf:%lf", &breakSeconds, &fast, &slow) != 3 ||
        !(breakSeconds >= 0.0) || !(fast > 0.0) || !(slow > 0.0)) {
        std::fprintf(stderr, "brevanti: BREVANTI_TEST_CLOCK wants BREAK:FAST:SLOW, ignored\n");
        return;
    }
    platform::UseWarpedCounter(breakSeconds, fast, slow);
}
