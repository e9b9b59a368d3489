#include "platform/PointerPixels.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    int at, points, pixels, expected;
};

// The player's timeline bar is laid out in the drawable's pixels; a click must
// land where it was made on a display with two or one and a half pixels a point.
TEST(PointerPixels, APointerInPointsLandsOnTheDrawablesPixel) {
    const Case cases[] = {
        {"one pixel a point", 321, 640, 640, 321},
        {"two pixels a point", 321, 640, 1280, 642},
        {"the last point", 639, 640, 1280, 1278},
        {"one and a half", 100, 800, 1200, 150},
        {"outside, left of the window while dragging", -10, 640, 1280, -20},
        {"a window not yet sized", 50, 0, 0, 50},
        {"no drawable", 50, 640, 0, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PointerPixel(c.at, c.points, c.pixels), c.expected) << c.what;
    }
}

} // namespace
