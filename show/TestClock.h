#pragma once

// Test hook for end-to-end checks of late moments of the show, which would
// otherwise take minutes of real time: BREVANTI_TEST_CLOCK=BREAK:FAST:SLOW runs
// the show's clock FAST times real speed until BREAK seconds, then SLOW times
// real speed. Not a setting of the show: without the variable the clock is real.
void UseTestClockIfAsked();
