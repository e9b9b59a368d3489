// The show made, played and taken down again many times in one process, as the
// maker's tool and the tests do: everything it makes is released, so the
// process's resident memory does not grow from one show to the next.
//
// BREVANTI_SHOW_LOOPS (default 30, at least 8) sets the most shows played.

#include <gtest/gtest.h>

#include <algorithm>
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

// The first shows fill the driver's caches and raise the high-water marks of the
// allocators (freed pictures stay in their heaps). On an idle machine that settles
// within five or six shows; on a busy one it lasts longer and comes in steps, as
// the driver's threads free what they hold later or sooner. Settling ends; a leak
// does not: it grows the process on every show. So shows are played until the
// resident set has stayed within a few MiB over the last several of them, and a
// leak of one texture (some 9 MiB a show with the driver's copy) or of a part,
// which never lets it settle, fails once the most shows have been played.
TEST(ShowLoop, ResidentMemoryStaysFlatOverManyShows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back on purpose";
#endif
    const char* setting = std::getenv("BREVANTI_SHOW_LOOPS");
    const int most = setting != nullptr ? std::atoi(setting) : 30;
    constexpr int kFewest = 8;
    constexpr std::size_t kFlatShows = 5;
    constexpr long kFlatKiB = 4 * 1024; // the pools still move by a few MiB either way
    ASSERT_GE(most, kFewest);
    std::vector<long> resident;
    bool settled = false;
    while (!settled && int(resident.size()) < most) {
        const ShowRun run = PlayPartsOfTheShow(0.5);
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_GT(run.lastSeconds, 161.0);
        resident.push_back(ResidentKiB());
        if (int(resident.size()) >= kFewest) {
            const auto last = resident.end() - kFlatShows;
            const auto [low, high] = std::minmax_element(last, resident.end());
            settled = *high - *low <= kFlatKiB;
        }
    }
    std::string figures;
    for (long kib : resident) {
        figures += " " + std::to_string(kib / 1024);
    }
    std::printf("resident MiB after each show:%s\n", figures.c_str());
    EXPECT_TRUE(settled) << "still growing after " << resident.size()
                         << " shows; resident MiB:" << figures;
}

} // namespace
