#include "platform/Counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

class WarpedCounterTest : public testing::Test {
protected:
    void TearDown() override { platform::UseRealCounter(); }
};

struct TicksCase {
    double seconds;
    i64 ticks;
};

// Counted time beyond the counter's 63 bits (a huge rate for long enough) stays at
// the counter's end instead of wrapping into garbage; nothing below 0 is counted.
const TicksCase kTicks[] = {
    {0.0, 0},
    {1.5, 1'500'000'000},
    {161.25, 161'250'000'000},
    {9.2e9, 9'200'000'000'000'000'000},
    {9.3e9, INT64_MAX},
    {1e300, INT64_MAX},
    {std::numeric_limits<double>::infinity(), INT64_MAX},
    {-1.0, 0},
    {-std::numeric_limits<double>::infinity(), 0},
    {std::numeric_limits<double>::quiet_NaN(), 0},
};

// A tick is a nanosecond here, so 1.5 s gives 1,500,000,000. The 64-bit maximum is about 9.223e18,
// which is why 9.2e9 s still converts exactly while 9.3e9 s is pinned. NaN counts as 0.
TEST(SecondsToTicks, PinsToTheCountersRange) {
    for (const TicksCase& c : kTicks) {
        EXPECT_EQ(platform::SecondsToTicks(c.seconds), c.ticks) << c.seconds;
    }
}

struct WarpCase {
    double breakSeconds, fast, slow;
    bool taken;
};

const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The limits themselves are accepted and values just past them refused: rates of 1e6 and 1e-6 pass
// but 1.000001e6 and 9e-7 do not, and a break at 1e9 s passes but 1.1e9 s does not.
const WarpCase kWarps[] = {
    {65.25, 50, 0.02, true}, {0, 1e6, 1e-6, true},      {1e9, 1, 1, true},
    {0, 1e300, 1, false},    {0, 1.000001e6, 1, false}, {0, kInfinity, 1, false},
    {0, 1, 1e-300, false},   {0, 1, 9e-7, false},       {0, 1, 0, false},
    {0, -50, 1, false},      {0, kNaN, 1, false},       {1e300, 1, 1, false},
    {1.1e9, 1, 1, false},    {-1, 1, 1, false},         {kNaN, 1, 1, false},
};

TEST_F(WarpedCounterTest, RatesTheCounterCannotCountAreRefused) {
    for (const WarpCase& c : kWarps) {
        SCOPED_TRACE(testing::Message() << c.breakSeconds << ":" << c.fast << ":" << c.slow);
        // A refused warp leaves the counter as it was: here, stopped at 0.
        platform::UseVirtualCounter(1000);
        EXPECT_EQ(platform::UseWarpedCounter(c.breakSeconds, c.fast, c.slow), c.taken);
        i64 value = -1;
        i64 frequency = 0;
        ASSERT_TRUE(platform::QueryPerformanceFrequency(&frequency));
        ASSERT_TRUE(platform::QueryPerformanceCounter(&value));
        // The frequency tells which counter is in force: 1000 is the virtual one set above, a
        // thousand million the warped one. A refusal that had half installed the warp would show
        // here.
        EXPECT_EQ(frequency, c.taken ? 1'000'000'000 : 1000);
        EXPECT_GE(value, 0);
    }
}

TEST_F(WarpedCounterTest, TheFastestRateRunsForward) {
    ASSERT_TRUE(platform::UseWarpedCounter(0, platform::kMaxWarpRate, platform::kMaxWarpRate));
    i64 first = 0;
    i64 later = 0;
    platform::QueryPerformanceCounter(&first);
    platform::QueryPerformanceCounter(&later);
    // Two readings in a row may be equal, so the loop waits for the first change. The check after
    // it then decides whether that change went forward or wrapped.
    while (later == first) {
        platform::QueryPerformanceCounter(&later);
    }
    EXPECT_GT(later, first);
}

} // namespace

namespace {

class FrameGridTest : public testing::Test {
protected:
    void TearDown() override {
        platform::StopFrameGrid();
        platform::UseRealCounter();
    }
};

// The show's stopwatches count frames while the clock it follows runs on.
TEST_F(FrameGridTest, TheCounterStandsAtTheFrameWhileTheClockRunsOn) {
    platform::UseVirtualCounter(1000);
    platform::AdvanceVirtualCounter(500);
    platform::UseFrameGrid(60);
    platform::SetGridFrame(7);
    platform::AdvanceVirtualCounter(250);
    i64 value = 0;
    i64 frequency = 0;
    ASSERT_TRUE(platform::QueryPerformanceCounter(&value));
    ASSERT_TRUE(platform::QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(frequency, 60);
    ASSERT_TRUE(platform::QueryClock(&value));
    ASSERT_TRUE(platform::QueryClockFrequency(&frequency));
    EXPECT_EQ(value, 750);
    EXPECT_EQ(frequency, 1000);
    EXPECT_TRUE(platform::ClockIsVirtual());
    EXPECT_EQ(platform::RealNanosecondsUntil(900), 0); // a virtual clock is never waited for

    platform::StopFrameGrid();
    ASSERT_TRUE(platform::QueryPerformanceCounter(&value));
    EXPECT_EQ(value, 750);
}

struct WarpWaitCase {
    double breakSeconds;
    double fast;
    double slow;
    double rate; // the one real time is reckoned at
};

// A wait on a warped clock may end early (and is taken again), never late: before
// the break it goes by the faster of the two rates.
const WarpWaitCase kWarpWaits[] = {
    {0.0, 1.0, 4.0, 4.0},
    {1000.0, 4.0, 1.0, 4.0},
    {1000.0, 1.0, 4.0, 4.0},
    {1000.0, 2.0, 2.0, 2.0},
};

TEST_F(FrameGridTest, AWaitOnAWarpedClockIsNeverReckonedLate) {
    for (const WarpWaitCase& c : kWarpWaits) {
        ASSERT_TRUE(platform::UseWarpedCounter(c.breakSeconds, c.fast, c.slow));
        i64 now = 0;
        platform::QueryClock(&now);
        const i64 span = 4'000'000'000;
        const i64 wait = platform::RealNanosecondsUntil(now + span);
        EXPECT_LE(wait, static_cast<i64>(span / c.rate)) << c.breakSeconds << " " << c.fast;
        EXPECT_GT(wait, static_cast<i64>(span / c.rate) / 2) << c.breakSeconds << " " << c.fast;
        EXPECT_EQ(platform::RealNanosecondsUntil(now), 0);
    }
}

} // namespace
