/*
 * Clears a small offscreen context to opaque red, reads the frame back and checks its first and
 * last pixels.
 */
#include "support/HeadlessGl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "support/Png.h"

TEST(HeadlessGl, ClearsAndReadsBack) {
    HeadlessGl gl(64, 32);
    ASSERT_TRUE(gl.ok());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto pixels = ReadFramebufferRgba(64, 32);
    EXPECT_EQ(pixels[0], 0xFF0000FFu); // bytes R, G, B, A = FF 00 00 FF
    EXPECT_EQ(pixels.back(), 0xFF0000FFu);
}
