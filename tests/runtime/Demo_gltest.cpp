#include "runtime/Demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "gl/StateKeeper.h"
#include "platform/Counter.h"
#include "platform/Messages.h"
#include "platform/Signals.h"
#include "platform/Window.h"
#include "runtime/DemoPart.h"
#include "runtime/GLWindow.h"
#include "runtime/HiResTimer.h"
#include "runtime/InputState.h"
#include "runtime/OffscreenPlay.h"
#include "runtime/Timeline.h"

using namespace platform;

// The show's loop, played frame by frame on the virtual clock: each frame the
// sink sees is one swap, and its time is exactly known.
namespace {

constexpr const char* kTitle = "It's done...";
constexpr const char* kPending = "! It's done...  .:[fps ...]:.";

void Post(const PlayedFrame& frame, u32 message, WParam wParam, LParam lParam = 0) {
    PostMessage(frame.window->GetHandle(), message, wParam, lParam);
}

std::string Title(const PlayedFrame& frame) {
    return GetWindowText(frame.window->GetHandle());
}

OffscreenPlaySettings NoReadBack(i64 ticksPerSecond, i64 ticksPerFrame) {
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = ticksPerSecond;
    settings.ticksPerFrame = ticksPerFrame;
    settings.readFrame = [](int) { return false; };
    return settings;
}

TEST(DemoLoop, EveryHandledMessageCostsAFrame) {
    int frames = 0;
    int mouseX = -1;
    const int code = PlayOffscreen(NoReadBack(30, 1), [&](const PlayedFrame& frame) {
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
    const int code = PlayOffscreen(NoReadBack(30, 1), [&](const PlayedFrame& frame) {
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

TEST(DemoLoop, ASignalEndsTheLoopAtTheNextPassWithItsExitCode) {
    EXPECT_EXIT(
        {
            QuitOnSignals();
            int frames = 0;
            const int code = PlayOffscreen(NoReadBack(30, 1), [&](const PlayedFrame& frame) {
                ++frames;
                if (frame.index == 2) {
                    std::raise(SIGTERM);
                }
                return true;
            });
            std::exit(code == 143 && frames == 3 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A key pressed and released before the loop looks at the keys (both messages
// waiting at once, as a script's tap or a slow frame gives them) counts once.
TEST(DemoLoop, ATapReleasedBeforeTheLoopLooksStillCountsOnce) {
    std::map<int, std::string> titles;
    PlayOffscreen(NoReadBack(30, 1), [&](const PlayedFrame& frame) {
        titles[frame.index] = Title(frame);
        if (frame.index == 0 || frame.index == 4) {
            Post(frame, WM_KEYDOWN, VK_F12, 1);
            Post(frame, WM_KEYUP, VK_F12, 1);
        }
        return frame.index < 8;
    });
    EXPECT_EQ(titles[2], kTitle);   // frames 1 and 2 took the key-down and the key-up
    EXPECT_EQ(titles[3], kPending); // the pass that looked
    EXPECT_EQ(titles[4], kPending); // and only that one
    EXPECT_EQ(titles[7], kTitle);   // the second tap

    std::vector<double> times;
    const int code = PlayOffscreen(NoReadBack(30, 1), [&](const PlayedFrame& frame) {
        times.push_back(frame.seconds);
        if (frame.index == 2) {
            Post(frame, WM_KEYDOWN, VK_ESCAPE, 1);
            Post(frame, WM_KEYUP, VK_ESCAPE, 1);
        }
        return times.size() < 100;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(times.size(), 6u); // down, up, the pass that posts the quit; then it is taken
}

// A signal that arrives while the parts are prepared, as one sent just after the
// program starts does, ends the show before its window is shown.
int partsStarted = 0;

class SignalledWhilePrepared : public DemoPart {
public:
    SignalledWhilePrepared() : DemoPart(0, 0) {}
    void Init(int, int) override { std::raise(SIGTERM); }
    void Start() override { ++partsStarted; }
};

DemoPart* MakeSignalledPart(int number) {
    return number == 1 ? new SignalledWhilePrepared : MakePlainPart(number);
}

TEST(DemoLoop, ASignalDuringThePreparationEndsTheShowBeforeItIsShown) {
    EXPECT_EXIT(
        {
            QuitOnSignals();
            OffscreenPlaySettings settings = NoReadBack(30, 1);
            settings.makePart = MakeSignalledPart;
            int frames = 0;
            const int code = PlayOffscreen(settings, [&](const PlayedFrame&) {
                ++frames;
                return true;
            });
            std::exit(code == 143 && frames == 0 && partsStarted == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Finish after a Begin that failed (the page's way, where Run is not used) gives
// what Run gives: a failure, here the signal's code; never 0.
TEST(DemoLoop, FinishAfterAFailedBeginIsAFailureAsInRun) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            QuitOnSignals();
            std::raise(SIGTERM);
            Demo demo(kTitle, 640, 480, 32, false, MakePlainPart);
            demo.Init();
            const bool begun = demo.Begin();
            const int code = demo.Finish();
            demo.Shutdown();
            std::exit(!begun && code == 143 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DemoLoop, F12TogglesTheTitle) {
    std::map<int, std::string> titles;
    PlayOffscreen(NoReadBack(30, 1), [&](const PlayedFrame& frame) {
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
    PlayOffscreen(NoReadBack(25, 1), [&](const PlayedFrame& frame) {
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
    PlayOffscreen(NoReadBack(10000, 87), [&](const PlayedFrame& frame) {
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
    const int code = PlayOffscreen(NoReadBack(10, 1), [&](const PlayedFrame& frame) {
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
    PlayOffscreen(NoReadBack(30, 1), [&](const PlayedFrame& frame) {
        fullscreen = frame.window->IsFullscreen();
        GetClientSize(frame.window->GetHandle(), &width, &height);
        return false;
    });
    // The offscreen driver lists no modes: the show falls back to a window.
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

using Colour = std::array<GLfloat, 4>;

struct ClearCase {
    int frame; // at 100 frames a second: frame n is drawn at n / 100 s
    Colour clear;
};

// The title part is drawn on whatever clear colour the window's start-up left; the
// later parts get opaque black just before they draw, the flashes clear to
// white, and a frame at exactly 99.0 s belongs to no slot: the show neither
// sets a colour nor clears, so the picture of the frame before it stays.
TEST(DemoLoop, SetsClearColoursBySlotAndLeavesTheFrameAt99Alone) {
    constexpr Colour kStart{0.0f, 0.0f, 0.0f, 0.5f};
    constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    constexpr Colour kBlack{0.0f, 0.0f, 0.0f, 1.0f};
    constexpr Colour kRed{1.0f, 0.0f, 0.0f, 1.0f};
    const ClearCase cases[] = {
        {0, kStart},    {6529, kStart}, {6535, kWhite}, {6541, kBlack}, {8135, kWhite},
        {8141, kBlack}, {9899, kBlack}, {9900, kRed},   {9901, kWhite}, {9911, kBlack},
    };
    std::map<int, Colour> clears;
    std::map<int, std::vector<u32>> pictures;
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = 100;
    settings.ticksPerFrame = 1;
    settings.readFrame = [](int index) { return index >= 9899 && index <= 9901; };
    PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        Colour clear{};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
        clears[frame.index] = clear;
        if (frame.pixels != nullptr) {
            pictures[frame.index] = *frame.pixels;
        }
        if (frame.index == 9899) {
            // Paint the picture that the frame at 99.0 s must leave as it is.
            glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        return frame.index < 9911;
    });
    for (const ClearCase& c : cases) {
        EXPECT_EQ(clears[c.frame], c.clear) << "frame " << c.frame;
    }
    auto every = [](const std::vector<u32>& pixels, u32 rgb) {
        for (u32 pixel : pixels) {
            if ((pixel & 0xFFFFFF) != rgb) {
                return false;
            }
        }
        return !pixels.empty();
    };
    EXPECT_TRUE(every(pictures[9900], 0xFF0000)) << "the frame at 99.0 s was cleared";
    EXPECT_TRUE(every(pictures[9901], 0xFFFFFF)) << "the frame at 99.01 s is no flash";
}

// The show's own loop on the frame grid, on a virtual clock that stands for the
// display: each frame drawn costs ticksPerFrame of it, and a pass that waits
// moves it to the next frame's time.
struct Pace {
    const char* name;
    i64 ticksPerSecond;
    i64 ticksPerFrame;   // the cost of a drawn frame
    int framesPerSecond; // what the display can show, at most 60 of the show's
};

constexpr Pace kPaces[] = {
    {"faster", 120, 1, 60},
    {"equal", 60, 1, 60},
    {"slower", 25, 1, 25},
    {"slower_uneven", 1000, 37, 27},
};

// What a part sees of each frame it runs.
struct RunFrame {
    float t;   // given to Render
    float own; // read from its own stopwatch
    bool kept; // run on the state keeper, not drawn
};
std::vector<RunFrame> runFrames;

class GridRecorder : public DemoPart {
public:
    GridRecorder() : DemoPart(0, 0) {}
    void Start() override { timer.Start(); }
    bool Render(int, float t) override {
        runFrames.push_back({t, timer.GetSeconds(), gl::Keeping()});
        return true;
    }

private:
    HiResTimer timer; // made with the part, as the show's parts make theirs
};

DemoPart* MakeGridRecorder(int) {
    return new GridRecorder;
}

struct DrawnFrame {
    i64 clock; // ticks when it was due
    i64 frame; // on the grid
};

struct PacedRun {
    int code = -1;
    std::vector<DrawnFrame> drawn;
    std::vector<RunFrame> runs;
    std::vector<std::string> titles; // at each frame drawn
    int mouseX = -1;
};

// Plays until the clock passes seconds, or the show ends; atFrame may post
// messages after each drawn frame (its index counts the frames drawn).
PacedRun PlayPaced(const Pace& pace, double seconds,
                   const std::function<void(const PlayedFrame&)>& atFrame = {}) {
    runFrames.clear();
    OffscreenPlaySettings settings = NoReadBack(pace.ticksPerSecond, pace.ticksPerFrame);
    settings.pacing = Pacing::FrameGrid;
    settings.makePart = MakeGridRecorder;
    PacedRun run;
    run.code = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        i64 clock = 0;
        i64 gridFrame = 0;
        QueryClock(&clock);
        QueryPerformanceCounter(&gridFrame); // the grid's counter stands at the frame
        run.drawn.push_back({clock, gridFrame});
        run.titles.push_back(Title(frame));
        run.mouseX = frame.window->GetInput()->GetMouseX();
        if (atFrame) {
            atFrame(frame);
        }
        return frame.seconds < seconds;
    });
    run.runs = runFrames;
    return run;
}

// The first tick at which frame is due.
i64 DueAt(const Pace& pace, i64 frame) {
    return (frame * pace.ticksPerSecond + Demo::kGridRate - 1) / Demo::kGridRate;
}

class DemoPacing : public testing::TestWithParam<Pace> {};

// Every frame of the grid runs once, in order, at k / 60 s on the parts' own
// stopwatches too; each frame drawn is the latest due when it was drawn, and it
// is drawn at once: right after the frame before when that took longer, else
// exactly at its own time (the loop waited for it). The frames passed over ran
// kept, and only those.
TEST_P(DemoPacing, DrawsTheDueFrameOfTheGridAndKeepsTheFramesItPassesOver) {
    const Pace& pace = GetParam();
    const PacedRun run = PlayPaced(pace, 3.0);
    ASSERT_EQ(run.code, 0);
    ASSERT_GE(run.drawn.size(), 60u);
    std::vector<bool> drawn(run.runs.size(), false);
    for (std::size_t n = 0; n < run.drawn.size(); ++n) {
        const DrawnFrame& frame = run.drawn[n];
        EXPECT_EQ(frame.frame, frame.clock * Demo::kGridRate / pace.ticksPerSecond)
            << "drawn frame " << n << " is not the one due";
        if (n > 0) {
            const DrawnFrame& before = run.drawn[n - 1];
            EXPECT_EQ(frame.clock,
                      std::max(before.clock + pace.ticksPerFrame, DueAt(pace, before.frame + 1)))
                << "drawn frame " << n;
        }
        ASSERT_LT(frame.frame, static_cast<i64>(drawn.size()));
        drawn[frame.frame] = true;
    }
    ASSERT_EQ(run.runs.size(), static_cast<std::size_t>(run.drawn.back().frame + 1));
    for (std::size_t k = 0; k < run.runs.size(); ++k) {
        EXPECT_EQ(run.runs[k].t, FrameShowTime(static_cast<i64>(k), 60)) << "frame " << k;
        EXPECT_EQ(run.runs[k].own, run.runs[k].t) << "frame " << k;
        EXPECT_EQ(run.runs[k].kept, !drawn[k]) << "frame " << k;
    }
    // Two seconds of the clock show as many frames as the display can.
    const i64 twoSeconds = 2 * pace.ticksPerSecond;
    const auto inTwo = std::count_if(run.drawn.begin(), run.drawn.end(),
                                     [&](const DrawnFrame& f) { return f.clock < twoSeconds; });
    EXPECT_NEAR(inTwo, 2 * pace.framesPerSecond, 1);
}

// A burst of messages is handled between frames without costing any: the frames
// drawn are those of a run without it, and every message has been taken.
TEST_P(DemoPacing, ABurstOfMessagesCostsNoFrames) {
    const Pace& pace = GetParam();
    const PacedRun quiet = PlayPaced(pace, 1.5);
    const PacedRun burst = PlayPaced(pace, 1.5, [](const PlayedFrame& frame) {
        if (frame.index == 10) {
            for (int x = 1; x <= 50; ++x) {
                Post(frame, WM_MOUSEMOVE, 0, MakeLParam(x, 5));
            }
        }
    });
    ASSERT_EQ(burst.drawn.size(), quiet.drawn.size());
    for (std::size_t n = 0; n < quiet.drawn.size(); ++n) {
        EXPECT_EQ(burst.drawn[n].frame, quiet.drawn[n].frame) << "drawn frame " << n;
        EXPECT_EQ(burst.drawn[n].clock, quiet.drawn[n].clock) << "drawn frame " << n;
    }
    EXPECT_EQ(burst.mouseX, 50);
}

// Esc: the pass that takes the key-down and the pass that posts the quit each
// draw the frame due, if one is; the pass after them takes the quit.
TEST_P(DemoPacing, EscapeEndsTheShowWithinTwoFrames) {
    const Pace& pace = GetParam();
    const PacedRun run = PlayPaced(pace, 10.0, [](const PlayedFrame& frame) {
        if (frame.index == 10) {
            Post(frame, WM_KEYDOWN, VK_ESCAPE, 1);
        }
    });
    EXPECT_EQ(run.code, 0);
    EXPECT_GE(run.drawn.size(), 11u);
    EXPECT_LE(run.drawn.size(), 13u);
}

// F12 shows the readout of frames drawn per second of show time: at its first
// refresh, as many as the display shows, never more than the show's 60 (and the
// one of time 0).
TEST_P(DemoPacing, F12ReadoutCountsTheFramesDrawn) {
    const Pace& pace = GetParam();
    const PacedRun run = PlayPaced(pace, 4.5, [](const PlayedFrame& frame) {
        if (frame.index == 0) {
            Post(frame, WM_KEYDOWN, VK_F12, 1);
        }
    });
    ASSERT_GE(run.titles.size(), 3u);
    EXPECT_EQ(run.titles[2], kPending);
    int readout = 0;
    for (const std::string& title : run.titles) {
        if (std::sscanf(title.c_str(), "! It's done...  .:[fps  %d ]:.", &readout) == 1) {
            break;
        }
    }
    EXPECT_NEAR(readout, pace.framesPerSecond, 1);
    EXPECT_LE(readout, 61);
}

INSTANTIATE_TEST_SUITE_P(Displays, DemoPacing, testing::ValuesIn(kPaces),
                         [](const testing::TestParamInfo<Pace>& info) { return info.param.name; });

// A display that falls behind to exactly 99.0 s, the frame no slot draws: the
// frame before it, which that frame shows again, is drawn rather than kept,
// and the frames before that still run kept.
TEST(DemoPacingAt99, TheFrameBeforeTheFrameInNoSlotIsDrawnWhenPassedOver) {
    constexpr i64 kFrameIn99 = 99 * Demo::kGridRate;
    runFrames.clear();
    OffscreenPlaySettings settings = NoReadBack(Demo::kGridRate, 1);
    settings.pacing = Pacing::FrameGrid;
    settings.makePart = MakeGridRecorder;
    settings.ticksAfter = [](int index) { return index == 0 ? kFrameIn99 : 1; };
    std::vector<i64> drawn;
    ASSERT_EQ(PlayOffscreen(settings,
                            [&](const PlayedFrame&) {
                                i64 gridFrame = 0;
                                QueryPerformanceCounter(&gridFrame);
                                drawn.push_back(gridFrame);
                                return drawn.size() < 2;
                            }),
              0);
    ASSERT_EQ(drawn, (std::vector<i64>{0, kFrameIn99}));
    const float before99 = static_cast<float>(FrameShowTime(kFrameIn99 - 1, Demo::kGridRate));
    const float before98 = static_cast<float>(FrameShowTime(kFrameIn99 - 2, Demo::kGridRate));
    int seen = 0;
    for (const RunFrame& run : runFrames) {
        if (run.t == before99) {
            EXPECT_FALSE(run.kept) << "the frame before 99.0 s was kept";
            ++seen;
        } else if (run.t == before98) {
            EXPECT_TRUE(run.kept) << "the frame two before 99.0 s was drawn";
            ++seen;
        }
    }
    EXPECT_EQ(seen, 2);
}

} // namespace
