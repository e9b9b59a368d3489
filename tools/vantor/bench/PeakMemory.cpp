#include "PeakMemory.h"

#include <sys/resource.h>

#include <cstdio>

bool ResetPeakMemory() {
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

PeakMemory ReadPeakMemory(bool wasReset) {
    PeakMemory peak;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            unsigned long kib = 0;
            if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1) {
                peak.bytes = double(kib) * 1024.0;
                peak.sinceReset = wasReset;
                break;
            }
        }
        std::fclose(status);
    }
    if (peak.bytes == 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        peak.bytes = double(usage.ru_maxrss) * 1024.0;
        peak.sinceReset = false;
    }
    return peak;
}
