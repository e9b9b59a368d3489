// The record of the backends installed over the default table, held with
// tables that are never called: what matters is which one is in use and what
// each forwards to.

#include <gtest/gtest.h>

#include "gl/Gl.h"

namespace {

// Read while this file's statics are constructed, in whatever order the linker
// chose for the files: the table in use must be set by then, not by code that
// may not have run yet.
const gl::Calls* const kInUseWhileStaticsStart = gl::active;

const gl::Calls first{};
const gl::Calls second{};
const gl::Calls third{};

TEST(Layers, TheDefaultTableIsInUseBeforeAnyCodeRuns) {
    EXPECT_NE(kInUseWhileStaticsStart, nullptr);
    EXPECT_EQ(kInUseWhileStaticsStart, &gl::Driver());
    EXPECT_EQ(gl::active, &gl::Driver());
}

TEST(Layers, TheTopTableIsInUseAndEachForwardsToTheOneUnderIt) {
    gl::Install(first);
    gl::Install(second);
    gl::Install(third);
    EXPECT_EQ(gl::active, &third);
    EXPECT_EQ(&gl::Below(third), &second);
    EXPECT_EQ(&gl::Below(second), &first);
    EXPECT_EQ(&gl::Below(first), &gl::Driver());

    // Installed again, a table keeps its place.
    gl::Install(first);
    EXPECT_EQ(gl::active, &third);
    EXPECT_EQ(&gl::Below(second), &first);

    // Taken out from the middle, the one over it forwards past it.
    gl::Remove(second);
    EXPECT_FALSE(gl::IsInstalled(second));
    EXPECT_EQ(gl::active, &third);
    EXPECT_EQ(&gl::Below(third), &first);

    gl::Remove(third);
    EXPECT_EQ(gl::active, &first);
    gl::Remove(third); // not installed: nothing changes
    EXPECT_EQ(gl::active, &first);
    gl::Remove(first);
    EXPECT_EQ(gl::active, &gl::Driver());
}

TEST(Layers, AnInstallationLastsForItsScope) {
    gl::Install(first);
    {
        const gl::Installation over(second);
        EXPECT_EQ(gl::active, &second);
        EXPECT_EQ(&over.Under(), &first);
    }
    EXPECT_EQ(gl::active, &first);
    EXPECT_FALSE(gl::IsInstalled(second));
    gl::Remove(first);
    EXPECT_EQ(gl::active, &gl::Driver());
}

} // namespace
