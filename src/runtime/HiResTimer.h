#pragma once

#include "base/IntTypes.h"

// A stopwatch on the performance counter.
class HiResTimer {
public:
    HiResTimer();

    void Start();
    // Seconds since the last Start; 0 on a machine with no counter.
    float GetSeconds();

private:
    i64 start;
    i64 now;
    i64 frequency;
};
