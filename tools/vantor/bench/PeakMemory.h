#pragma once

// The peak resident memory of this process, in bytes, and a way to start counting
// it again from what is resident now, so that one run of the show can be measured
// in a process that did other work before it.
struct PeakMemory {
    double bytes = 0;
    // False when the count could not be started again and bytes is the process's
    // peak since it began.
    bool sinceReset = false;
};

// Starts the count again (Linux's clear_refs "5"); false when the system refuses.
bool ResetPeakMemory();
// VmHWM, or getrusage's ru_maxrss where /proc is not there.
PeakMemory ReadPeakMemory(bool wasReset);

inline constexpr double kMiB = 1024.0 * 1024.0;
