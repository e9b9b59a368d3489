/*
 * Drives the timer from a virtual tick counter, so the elapsed seconds are exact and no test has
 * to wait. The counter is state shared by all timers: a test picks a frequency, starts the timer,
 * advances the counter and then reads. The last test uses the real counter, which the fixture's
 * teardown puts back after each test.
 */
#include "runtime/HiResTimer.h"

#include <gtest/gtest.h>

#include "platform/Counter.h"

namespace {

class HiResTimerTest : public testing::Test {
protected:
    void TearDown() override { platform::UseRealCounter(); }
};

struct ConversionCase {
    i64 frequency;
    i64 startValue;
    i64 elapsedTicks;
    float seconds;
};

// Differences beyond 32 bits would come out as 0 or garbage if any step
// narrowed them.
const ConversionCase kConversions[] = {
    {i64{1} << 32, 0, i64{3} << 32, 3.0f},
    {i64{1} << 31, i64{1} << 40, (i64{1} << 32) + (i64{1} << 31), 3.0f},
    {1000, (i64{1} << 33) - 5, (i64{1} << 33) + 500, 8589934.592f},
    {1000000000, 0, 161'250'000'000, 161.25f},
};

TEST_F(HiResTimerTest, ConvertsCounterDifferencesOnAllBits) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(testing::Message() << "ticks " << c.elapsedTicks);
        platform::UseVirtualCounter(c.frequency);
        platform::SetVirtualCounter(c.startValue);
        HiResTimer timer;
        timer.Start();
        platform::AdvanceVirtualCounter(c.elapsedTicks);
        // In the second row 3 * 2^31 ticks at 2^31 per second make 3 seconds; the low 32 bits
        // alone would lose 2^32 of them.
        EXPECT_EQ(timer.GetSeconds(), c.seconds);
    }
}

TEST_F(HiResTimerTest, ReadingDoesNotRestartButStartDoes) {
    platform::UseVirtualCounter(100);
    HiResTimer timer;
    timer.Start();
    platform::AdvanceVirtualCounter(250);
    EXPECT_EQ(timer.GetSeconds(), 2.5f);
    EXPECT_EQ(timer.GetSeconds(), 2.5f);
    platform::AdvanceVirtualCounter(50);
    // Both spans count from the one Start: (250 + 50) / 100.
    EXPECT_EQ(timer.GetSeconds(), 3.0f);
    timer.Start();
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
}

TEST_F(HiResTimerTest, NoCounterReadsZeroSeconds) {
    // With frequency 0 there is nothing to divide by, so the result must be 0 however far the
    // ticks advance.
    platform::UseVirtualCounter(0);
    HiResTimer timer;
    timer.Start();
    platform::AdvanceVirtualCounter(12345);
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
}

TEST_F(HiResTimerTest, RealCounterNeverRunsBackwards) {
    HiResTimer timer;
    timer.Start();
    float previous = timer.GetSeconds();
    for (int i = 0; i < 1000; ++i) {
        const float now = timer.GetSeconds();
        // Equal readings are allowed, since two close reads can give the same float.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

} // namespace
