/*
 * Resets and reads the process's peak resident memory through /proc, with getrusage as the
 * fallback.
 */
#include "PeakMemory.h"

#include <sys/resource.h>

#include <cstdio>

#include "vantor/cli/ProcFigure.h"

bool ResetPeakMemory() {
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fputs("5", file) >= 0;
    // The buffered write reaches the kernel only at fclose, so a refusal shows there.
    return std::fclose(file) == 0 && written;
}

PeakMemory ReadPeakMemory(bool wasReset) {
    PeakMemory peak;
    peak.bytes = ProcFigureBytes("/proc/self/status", "VmHWM");
    peak.sinceReset = wasReset;
    if (peak.bytes == 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss counts KiB on Linux and cannot be reset.
        peak.bytes = double(usage.ru_maxrss) * 1024.0;
        peak.sinceReset = false;
    }
    return peak;
}
