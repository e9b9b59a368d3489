/*
 * Checks that a window title is cut to 255 characters and that a shorter title set later replaces
 * it completely.
 */
#include "runtime/GLWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(GLWindowTitle, KeepsAtMost255Characters) {
    GLWindow window(nullptr);
    const std::string longTitle(600, 'x');
    window.SetTitle(longTitle.c_str());
    EXPECT_EQ(std::strlen(window.GetTitle()), 255u);
    window.SetTitle("It's done...");
    EXPECT_STREQ(window.GetTitle(), "It's done...");
}
