#include "texture/SplitMix.h"

#include <gtest/gtest.h>

namespace {

// The random scripts and pictures of the tests are fixed by their seeds only if
// the sequence is: these are SplitMix64's published first outputs for seed 0.
TEST(SplitMix, GivesTheSplitMix64Sequence) {
    SplitMix random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(random.Next(), 0x06C45D188009454Full);
}

TEST(SplitMix, BetweenKeepsToItsBoundsAndReachesBoth) {
    SplitMix random(42);
    struct Range {
        int low, high;
        bool reachesBoth; // within the draws made here
    } ranges[] = {{0, 0, true},  {1, 2, true},     {0, 9, true},
                  {-5, 5, true}, {0, 65535, true}, {-2147483647 - 1, 2147483647, false}};
    for (const Range& r : ranges) {
        bool low = false, high = false;
        for (int i = 0; i < 2000000; ++i) {
            const int v = random.Between(r.low, r.high);
            ASSERT_GE(v, r.low);
            ASSERT_LE(v, r.high);
            low = low || v == r.low;
            high = high || v == r.high;
        }
        if (r.reachesBoth) {
            EXPECT_TRUE(low && high) << r.low << ".." << r.high;
        }
    }
}

} // namespace
