/*
 * Stores numbered show states as checkpoints and looks them up again, the number in a returned
 * state telling which frame it came from. Wanted says whether a frame should be kept, Keep stores
 * it, and AtOrBefore finds the nearest one not later than a given frame. MotionTape, the part of a
 * state that holds a run of values, is also checked by itself.
 */
#include <gtest/gtest.h>

#include "runtime/ShowCheckpoints.h"

namespace {

ShowState StateNumbered(u32 n) {
    ShowState state;
    state.random = n;
    state.motion.Put(n);
    return state;
}

TEST(ShowCheckpoints, AreWantedOnTheirGridOnce) {
    ShowCheckpoints checkpoints(CheckpointSettings{60, 1u << 30});
    EXPECT_TRUE(checkpoints.Wanted(0));
    EXPECT_TRUE(checkpoints.Wanted(120));
    EXPECT_FALSE(checkpoints.Wanted(61));
    // -60 is a multiple of the spacing, so it is refused for being negative.
    EXPECT_FALSE(checkpoints.Wanted(-60));
    checkpoints.Keep(120, StateNumbered(120));
    EXPECT_FALSE(checkpoints.Wanted(120));
    checkpoints.Keep(121, StateNumbered(121)); // off the grid: not kept
    EXPECT_EQ(checkpoints.Count(), 1);
}

TEST(ShowCheckpoints, GiveTheLatestAtOrBefore) {
    ShowCheckpoints checkpoints(CheckpointSettings{60, 1u << 30});
    for (const u32 frame : {0u, 60u, 180u}) {
        checkpoints.Keep(frame, StateNumbered(frame));
    }
    struct Case {
        i64 frame;
        i64 taken; // -1: none
    };
    // 120 was never kept, so 179 falls back to 60; a frame before the first checkpoint gets a null
    // state.
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{59, 0}, Case{60, 60}, Case{179, 60},
                          Case{180, 180}, Case{100000, 180}}) {
        i64 taken = -1;
        const ShowState* state = checkpoints.AtOrBefore(c.frame, &taken);
        EXPECT_EQ(taken, c.taken) << c.frame;
        if (c.taken >= 0) {
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(state->random, u32(c.taken));
        } else {
            EXPECT_EQ(state, nullptr);
        }
    }
}

// Over a budget, the spacing doubles and the states off it go: the show stays
// covered from its start, more coarsely, and the memory held stays under the
// budget.
TEST(ShowCheckpoints, ThinOutToStayWithinTheirBudget) {
    const std::size_t one = StateNumbered(0).Bytes();
    ShowCheckpoints checkpoints(CheckpointSettings{60, 10 * one});
    // Offers 162 grid frames, 0 to 9660, to a budget of ten states. Wanted is asked anew each time
    // because Keep may have widened the spacing.
    for (u32 frame = 0; frame <= 161 * 60; frame += 60) {
        if (checkpoints.Wanted(frame)) {
            checkpoints.Keep(frame, StateNumbered(frame));
        }
    }
    EXPECT_LE(checkpoints.Bytes(), 10 * one);
    EXPECT_LE(checkpoints.Count(), 10);
    EXPECT_GE(checkpoints.Count(), 5);
    const int spacing = checkpoints.Spacing();
    EXPECT_GT(spacing, 60);
    EXPECT_EQ(spacing % 60, 0);
    i64 taken = -1;
    ASSERT_NE(checkpoints.AtOrBefore(0, &taken), nullptr);
    EXPECT_EQ(taken, 0);
    ASSERT_NE(checkpoints.AtOrBefore(161 * 60, &taken), nullptr);
    // The division comes first and rounds down to the grid: with a spacing of 1920, 9660 / 1920 =
    // 5, giving frame 9600.
    EXPECT_EQ(taken, 161 * 60 / spacing * spacing);
    checkpoints.Clear();
    EXPECT_EQ(checkpoints.Count(), 0);
    EXPECT_EQ(checkpoints.Bytes(), 0u);
}

TEST(MotionTape, GivesBackWhatWasPutInOrderAndNoMore) {
    MotionTape tape;
    tape.Put(1.5f);
    tape.Put(i64{-7});
    float f = 0;
    i64 i = 0;
    EXPECT_TRUE(tape.Take(f));
    EXPECT_TRUE(tape.Take(i));
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(i, -7);
    int more = 42;
    // A Take past the end returns false and leaves its target as it was, which the 42 shows.
    EXPECT_FALSE(tape.Take(more));
    EXPECT_EQ(more, 42);
    // Rewinding moves only the reading position: the values stay on the tape and can be taken
    // again.
    tape.Rewind();
    EXPECT_TRUE(tape.Take(f));
}

} // namespace
