/*
 * Measures elapsed seconds as the difference of two performance-counter readings, divided by a
 * frequency read once at construction; until Start is called, the difference is taken from zero.
 */
#include "runtime/HiResTimer.h"

#include "platform/Counter.h"

HiResTimer::HiResTimer() : start(0), now(0), frequency(0) {
    platform::QueryPerformanceFrequency(&frequency);
}

void HiResTimer::Start() {
    platform::QueryPerformanceCounter(&start);
}

float HiResTimer::GetSeconds() {
    platform::QueryPerformanceCounter(&now);
    if (frequency == 0) {
        return 0.0f;
    }
    // All 64 bits of the difference, divided in double precision.
    const i64 ticks = now - start;
    return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(frequency));
}
