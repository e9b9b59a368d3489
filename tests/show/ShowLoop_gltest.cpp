// The show made, played and taken down again many times in one process, as the
// maker's tool and the tests do: everything it makes is released, so the
// process's resident memory does not grow from one show to the next.
//
// BREVANTI_SHOW_LOOPS (default 12) sets how many shows are played.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/ShowRuns.h"

namespace {

// The process's resident set in KiB (VmRSS of /proc/self/status).
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

TEST(ShowLoop, ResidentMemoryStaysFlatOverManyShows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back on purpose";
#endif
    const char* setting = std::getenv("BREVANTI_SHOW_LOOPS");
    const int loops = setting != nullptr ? std::atoi(setting) : 12;
    ASSERT_GE(loops, 8);
    std::vector<long> resident;
    for (int i = 0; i < loops; ++i) {
        const ShowRun run = PlayPartsOfTheShow(0.5);
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_GT(run.lastSeconds, 161.0);
        resident.push_back(ResidentKiB());
    }
    std::string figures;
    for (long kib : resident) {
        figures += " " + std::to_string(kib / 1024);
    }
    std::printf("resident MiB after each show:%s\n", figures.c_str());
    // The first shows fill the driver's caches and raise the allocator's high-water
    // mark (freed pictures stay in its heap); over the second half a leak of one
    // texture (some 9 MiB a show with the driver's copy) or of a part would show on
    // every run.
    // The allocator's pools still move by a few MiB either way; a hundred shows
    // creep up by some 5 MiB.
    const std::size_t half = std::size_t(loops / 2);
    const long growth = resident.back() - resident[half];
    const long allowed = 4 * 1024 + 256 * long(resident.size() - 1 - half);
    EXPECT_LT(growth, allowed) << "resident MiB:" << figures;
}

} // namespace
