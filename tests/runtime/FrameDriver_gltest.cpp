/*
 * Runs the show through DriveShow with hand-made settings and checks what the per-frame callback
 * is given: which frames are pure white, and the time of each frame. readFrame picks the frames
 * whose pixels come along; for the rest the pixel pointer is null. The callback ends the run by
 * returning false on the last frame a test needs.
 */
#include "runtime/FrameDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "pictures_io/PictureFiles.h"
#include "support/Png.h"

namespace {

bool AllWhite(const std::vector<u32>& pixels) {
    for (u32 pixel : pixels) {
        // The top byte is masked off, so only the three colour bytes decide.
        if ((pixel & 0xFFFFFF) != 0xFFFFFF) {
            return false;
        }
    }
    // An empty image counts as not white, so a read that gave no pixels cannot pass for a flash.
    return !pixels.empty();
}

void Keep(const DrivenFrame& frame, const char* name) {
    WritePng(TestOutputPath(name), {frame.pixels->data(), frame.width, frame.height});
}

// At 100 frames a second frame n is drawn at n / 100 s. With the show's four
// parts still plain, nothing but the driver's flashes ever draws.
TEST(FrameDriver, FlashFramesAreWhiteAndTheFrameBeforeTheFirstIsNot) {
    FrameDriverSettings settings;
    settings.ticksPerSecond = 100;
    settings.ticksPerFrame = 1;
    settings.readFrame = [](int index) {
        return (index >= 6529 && index <= 6539) || (index >= 8130 && index <= 8139) ||
               (index >= 9901 && index <= 9909);
    };
    std::map<int, bool> white;
    int width = 0;
    int height = 0;
    DriveShow(settings, [&](const DrivenFrame& frame) {
        if (frame.pixels != nullptr) {
            white[frame.index] = AllWhite(*frame.pixels);
            width = frame.width;
            height = frame.height;
            if (frame.index == 6529) {
                Keep(frame, "frame_driver_65.29.png");
            } else if (frame.index == 6535) {
                Keep(frame, "frame_driver_65.35.png");
            }
        }
        return frame.index < 9909;
    });
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_FALSE(white[6529]);
    for (int first : {6530, 8130, 9901}) {
        // Nine frames from each start: 6530 to 6538, 8130 to 8138, 9901 to 9909. A frame that was
        // never read gets false from the map's operator[], and so fails here.
        for (int index = first; index < first + 9; ++index) {
            EXPECT_TRUE(white[index]) << "frame " << index;
        }
    }
}

TEST(FrameDriver, FrameTimesFollowTheGivenRate) {
    FrameDriverSettings settings;
    settings.ticksPerSecond = 30000;
    settings.ticksPerFrame = 1001; // 29.97 frames a second
    settings.readFrame = [](int index) { return index == 0; };
    std::vector<double> times;
    bool firstRead = false;
    DriveShow(settings, [&](const DrivenFrame& frame) {
        times.push_back(frame.seconds);
        if (frame.index == 0) {
            firstRead = frame.pixels != nullptr;
        } else {
            EXPECT_EQ(frame.pixels, nullptr);
        }
        return frame.index < 2997;
    });
    EXPECT_TRUE(firstRead);
    // Frames 0 to 2997 make 2998 calls, since the callback also runs for the frame on which it
    // returns false.
    ASSERT_EQ(times.size(), 2998u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Frame 2997 is due at 2997 * 1001 / 30000 = 99.9999 s; a rounded frame length added up
        // would drift from this.
        ASSERT_DOUBLE_EQ(times[i], static_cast<double>(i) * 1001.0 / 30000.0) << "frame " << i;
    }
}

} // namespace
