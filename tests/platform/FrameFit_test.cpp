#include <gtest/gtest.h>

#include "platform/FrameFit.h"

namespace {

struct FitCase {
    int drawableWidth;
    int drawableHeight;
    int x, y, width, height;
    double scale;
    bool fills;
};

// The show's 640 x 480 frame in the drawables of windows, pages and screens.
TEST(FrameFit, KeepsTheFrameCentredAtTheLargestScaleThatFits) {
    const FitCase cases[] = {
        {640, 480, 0, 0, 640, 480, 1.0, true},
        {1920, 1080, 240, 0, 1440, 1080, 2.25, false},        // bars left and right
        {2560, 1440, 320, 0, 1920, 1440, 3.0, false},         // 1280 x 720 at a ratio of 2
        {1000, 1000, 0, 125, 1000, 750, 1000.0 / 640, false}, // bars above and below
        {1921, 1441, 0, 0, 1921, 1441, 1921.0 / 640, true},   // within a pixel: no bars
        {320, 240, 0, 0, 320, 240, 0.5, true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawableWidth << " x " << c.drawableHeight);
        const platform::FrameBox frame =
            platform::FitFrame(640, 480, c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(frame.x, c.x);
        EXPECT_EQ(frame.y, c.y);
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);
        EXPECT_DOUBLE_EQ(frame.scale, c.scale);
        EXPECT_EQ(frame.fillsDrawable, c.fills);
        EXPECT_TRUE(frame.kept);
    }
}

TEST(FrameFit, ADrawableWithNoSizeGivesTheUnscaledFrame) {
    const platform::FrameBox frame = platform::FitFrame(640, 480, 0, 480);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(frame.scale, 1.0);
    EXPECT_TRUE(frame.fillsDrawable);
}

} // namespace
