#include "platform/Window.h"

#include <gtest/gtest.h>

namespace {

struct ModeCase {
    int modeWidth;
    int modeHeight;
    int modeBytesPerPixel;
    int bits;
    bool matches;
};

// A 32-bit request is a 4-byte pixel (X calls it depth 24); any other size or
// depth, however near, is refused.
const ModeCase kModes[] = {
    {640, 480, 4, 32, true},  {640, 480, 3, 32, false}, {640, 480, 3, 24, true},
    {640, 480, 2, 16, true},  {640, 480, 4, 24, false}, {800, 600, 4, 32, false},
    {640, 400, 4, 32, false}, {0, 0, 0, 32, false},     {640, 480, 0, 0, false},
};

TEST(DisplayMode, OnlyTheExactSizeAndPixelSizeMatch) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(testing::Message() << c.modeWidth << "x" << c.modeHeight << " "
                                        << c.modeBytesPerPixel << " bytes, asked " << c.bits);
        EXPECT_EQ(platform::DisplayModeMatches(c.modeWidth, c.modeHeight, c.modeBytesPerPixel, 640,
                                               480, c.bits),
                  c.matches);
    }
}

} // namespace
