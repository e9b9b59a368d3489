/*
 * Checks rng's sequence against fixed results for two seeds, then its range over 100000 draws.
 */
#include "texture/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheShowsGenerator) {
    // state = state * 214013 + 2531011, results bits 16..30 of the state.
    rng::srand(1);
    // For seed 1 the first state is 214013 + 2531011 = 2745024, and 2745024 >> 16 gives 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) {
        EXPECT_EQ(rng::rand(), value);
    }
    rng::srand(0);
    EXPECT_EQ(rng::rand(), 38);
}

TEST(Random, ResultsStayWithin15Bits) {
    rng::srand(0xFFFFFFFFu);
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int value = rng::rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, rng::kRandMax);
        highest = std::max(highest, value);
    }
    EXPECT_GT(highest, 32000);
}

} // namespace
