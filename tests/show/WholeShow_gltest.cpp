// The whole real show at two frames a second on the virtual clock, ended by Esc
// in its last seconds: every part made, played and released, the way the show
// ends when its watcher has seen enough. scripts/valgrind-show.sh runs this under
// valgrind's leak checker and heap profiler.

#include <gtest/gtest.h>

#include "parts/ShowParts.h"
#include "platform/Messages.h"
#include "runtime/GLWindow.h"
#include "runtime/OffscreenPlay.h"

namespace {

TEST(WholeShow, PlaysToEscInItsLastSeconds) {
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = 2;
    settings.makePart = MakeShowPart;
    settings.readFrame = [](int) { return false; };
    // One frame in ten is drawn in full; the others run every part's work but
    // rasterise almost nothing, which keeps a run under valgrind short.
    settings.rasterise = [](int index) { return index % 10 == 0; };
    bool pressed = false;
    double last = 0.0;
    const int code = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        last = frame.seconds;
        if (frame.seconds >= 159.0 && !pressed) {
            platform::PostMessage(frame.window->GetHandle(), platform::WM_KEYDOWN,
                                  platform::VK_ESCAPE, 1);
            pressed = true;
        }
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(pressed);
    EXPECT_LT(last, 161.0); // ended by the key, not by the clock
}

} // namespace
