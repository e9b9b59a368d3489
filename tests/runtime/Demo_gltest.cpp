#include "runtime/Demo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Window.h"
#include "runtime/FrameDriver.h"
#include "runtime/GLWindow.h"
#include "runtime/InputState.h"

using namespace platform;

// The show's loop, driven frame by frame on the virtual clock: each frame the
// sink sees is one swap, and its time is exactly known.
namespace {

constexpr const char* kTitle = "It's done...";
constexpr const char* kPending = "! It's done...  .:[fps ...]:.";

void Post(const DrivenFrame& frame, u32 message, WParam wParam, LParam lParam = 0) {
    PostMessage(frame.window->GetHandle(), message, wParam, lParam);
}

std::string Title(const DrivenFrame& frame) {
    return GetWindowText(frame.window->GetHandle());
}

FrameDriverSettings NoReadBack(i64 ticksPerSecond, i64 ticksPerFrame) {
    FrameDriverSettings settings;
    settings.ticksPerSecond = ticksPerSecond;
    settings.ticksPerFrame = ticksPerFrame;
    settings.readFrame = [](int) { return false; };
    return settings;
}

TEST(DemoLoop, EveryHandledMessageCostsAFrame) {
    int frames = 0;
    int mouseX = -1;
    const int code = DriveShow(NoReadBack(30, 1), [&](const DrivenFrame& frame) {
        ++frames;
        if (frame.index == 0) {
            for (int x = 1; x <= 3; ++x) {
                Post(frame, WM_MOUSEMOVE, 0, MakeLParam(x * 10, 5));
            }
            return false; // quit, taken after the three moves
        }
        mouseX = frame.window->GetInput()->GetMouseX();
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(mouseX, 30);
}

TEST(DemoLoop, EscapePostsQuitAndTheNextPassEndsWithoutAFrame) {
    std::vector<double> times;
    const int code = DriveShow(NoReadBack(30, 1), [&](const DrivenFrame& frame) {
        times.push_back(frame.seconds);
        if (frame.index == 2) {
            Post(frame, WM_KEYDOWN, VK_ESCAPE, 1);
        }
        return true;
    });
    // Frame 3 handles the key-down, frame 4 is the pass that posts the quit,
    // the pass after it takes the quit and draws nothing.
    EXPECT_EQ(code, 0);
    ASSERT_EQ(times.size(), 5u);
    EXPECT_DOUBLE_EQ(times.back(), 4.0 / 30.0);
}

TEST(DemoLoop, F12TogglesTheTitle) {
    std::map<int, std::string> titles;
    DriveShow(NoReadBack(30, 1), [&](const DrivenFrame& frame) {
        titles[frame.index] = Title(frame);
        if (frame.index == 0 || frame.index == 2) {
            Post(frame, WM_KEYDOWN, VK_F12, 1);
        }
        return frame.index < 5;
    });
    EXPECT_EQ(titles[0], kTitle);
    EXPECT_EQ(titles[1], kTitle);   // the pass that took the key-down
    EXPECT_EQ(titles[2], kPending); // the pass that found the flag
    EXPECT_EQ(titles[4], kTitle);   // toggled back
}

struct ReadoutCase {
    int frame;
    const char* title;
};

TEST(DemoLoop, ReadoutIsFramesPerWholeSecondDuringSecondsFourEightAndOn) {
    // 25 frames a second: frame n is drawn at n / 25 s after n counted frames.
    const ReadoutCase cases[] = {
        {3, kPending},
        {99, kPending}, // 3.96 s
        {100, "! It's done...  .:[fps  25 ]:."},
        {124, "! It's done...  .:[fps  31 ]:."}, // 124 / 4
        {150, "! It's done...  .:[fps  31 ]:."}, // left alone during second 6
        {200, "! It's done...  .:[fps  25 ]:."},
    };
    std::map<int, std::string> titles;
    DriveShow(NoReadBack(25, 1), [&](const DrivenFrame& frame) {
        titles[frame.index] = Title(frame);
        if (frame.index == 0) {
            Post(frame, WM_KEYDOWN, VK_F12, 1);
        }
        return frame.index < 200;
    });
    for (const ReadoutCase& c : cases) {
        EXPECT_EQ(titles[c.frame], c.title) << "frame " << c.frame;
    }
}

TEST(DemoLoop, ThousandFramesAtEightPointSevenSecondsRead125) {
    // 87 ticks of 1/10000 s per frame: the 1000th counted frame is at 8.7 s.
    std::map<int, std::string> titles;
    DriveShow(NoReadBack(10000, 87), [&](const DrivenFrame& frame) {
        titles[frame.index] = Title(frame);
        if (frame.index == 0) {
            Post(frame, WM_KEYDOWN, VK_F12, 1);
        }
        return frame.index < 1000;
    });
    EXPECT_EQ(titles[999], "! It's done...  .:[fps  124 ]:.");
    EXPECT_EQ(titles[1000], "! It's done...  .:[fps  125 ]:.");
}

TEST(DemoLoop, EndsWithExitCodeZeroAfterTheFirstFramePast161Seconds) {
    std::vector<double> times;
    const int code = DriveShow(NoReadBack(10, 1), [&](const DrivenFrame& frame) {
        times.push_back(frame.seconds);
        return true;
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(times.size(), 1612u); // 0.0 .. 161.0 goes on, 161.1 is the last
    EXPECT_DOUBLE_EQ(times.back(), 161.1);
}

TEST(DemoLoop, WindowIsCaptionedWhenTheDisplayHasNoSuchMode) {
    bool fullscreen = true;
    int width = 0;
    int height = 0;
    DriveShow(NoReadBack(30, 1), [&](const DrivenFrame& frame) {
        fullscreen = frame.window->IsFullscreen();
        GetClientSize(frame.window->GetHandle(), &width, &height);
        return false;
    });
    // The offscreen driver lists no modes: the show falls back to a window.
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

} // namespace
