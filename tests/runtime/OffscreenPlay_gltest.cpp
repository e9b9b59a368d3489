#include "runtime/OffscreenPlay.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gl/Gl.h"
#include "parts/ShowParts.h"
#include "pictures_io/PictureFiles.h"
#include "support/Png.h"

namespace {

bool AllWhite(const std::vector<u32>& pixels) {
    for (u32 pixel : pixels) {
        if ((pixel & 0xFFFFFF) != 0xFFFFFF) {
            return false;
        }
    }
    return !pixels.empty();
}

void Keep(const PlayedFrame& frame, const char* name) {
    WritePng(TestOutputPath(name), {frame.pixels->data(), frame.width, frame.height});
}

// At 100 frames a second frame n is drawn at n / 100 s. With the show's four
// parts still plain, nothing but the driver's flashes ever draws.
TEST(OffscreenPlay, FlashFramesAreWhiteAndTheFrameBeforeTheFirstIsNot) {
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = 100;
    settings.ticksPerFrame = 1;
    settings.readFrame = [](int index) {
        return (index >= 6529 && index <= 6539) || (index >= 8130 && index <= 8139) ||
               (index >= 9901 && index <= 9909);
    };
    std::map<int, bool> white;
    int width = 0;
    int height = 0;
    PlayOffscreen(settings, [&](const PlayedFrame& frame) {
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
        for (int index = first; index < first + 9; ++index) {
            EXPECT_TRUE(white[index]) << "frame " << index;
        }
    }
}

TEST(OffscreenPlay, FrameTimesFollowTheGivenRate) {
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = 30000;
    settings.ticksPerFrame = 1001; // 29.97 frames a second
    settings.readFrame = [](int index) { return index == 0; };
    std::vector<double> times;
    bool firstRead = false;
    PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        times.push_back(frame.seconds);
        if (frame.index == 0) {
            firstRead = frame.pixels != nullptr;
        } else {
            EXPECT_EQ(frame.pixels, nullptr);
        }
        return frame.index < 2997;
    });
    EXPECT_TRUE(firstRead);
    ASSERT_EQ(times.size(), 2998u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        ASSERT_DOUBLE_EQ(times[i], static_cast<double>(i) * 1001.0 / 30000.0) << "frame " << i;
    }
}

// Remembers the show times it was asked to draw.
std::vector<float> renderedTimes;
class TimePart : public DemoPart {
public:
    TimePart() : DemoPart(0, 0) {}
    bool Render(int, float t) override {
        renderedTimes.push_back(t);
        return true;
    }
};

TEST(OffscreenPlay, TheClockJumpsWhereTicksAfterSaysAndThePartsSeeIt) {
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = 10;
    settings.readFrame = [](int) { return false; };
    settings.ticksAfter = [](int index) { return index == 2 ? i64{500} : i64{1}; };
    settings.makePart = [](int slot) -> DemoPart* {
        return slot == 1 ? static_cast<DemoPart*>(new TimePart) : new DemoPart(0, 0);
    };
    renderedTimes.clear();
    std::vector<double> times;
    PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        times.push_back(frame.seconds);
        return frame.index < 4;
    });
    const std::vector<double> expected = {0.0, 0.1, 0.2, 50.2, 50.3};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i], expected[i], 1e-9) << "frame " << i;
        EXPECT_NEAR(renderedTimes.at(i), expected[i], 1e-5) << "frame " << i;
    }
}

// Fills the viewport band it is given with white, as every part draws into it.
class BandPart : public DemoPart {
public:
    BandPart() : DemoPart(0, 0) {}
    bool Render(int, float) override {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        glRecti(-1, -1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        return true;
    }
};

DemoPart* MakeBandPart(int) {
    return new BandPart;
}

// The frame drawn with more pixels keeps its framing: the band lies 80 units below
// the top and 100 above the bottom at every scale, in pixels times the scale.
TEST(OffscreenPlay, ScaledFramesKeepTheBandWhereTheShowHasIt) {
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        OffscreenPlaySettings settings;
        settings.ticksPerSecond = 10;
        settings.makePart = MakeBandPart;
        settings.scale = scale;
        int width = 0;
        int height = 0;
        std::vector<int> whiteRows;
        PlayOffscreen(settings, [&](const PlayedFrame& frame) {
            width = frame.width;
            height = frame.height;
            whiteRows.clear();
            for (int y = 0; y < frame.height; ++y) {
                const u32 left = (*frame.pixels)[std::size_t(y) * frame.width];
                const u32 right = (*frame.pixels)[std::size_t(y) * frame.width + frame.width - 1];
                if ((left & 0xFFFFFF) == 0xFFFFFF && (right & 0xFFFFFF) == 0xFFFFFF) {
                    whiteRows.push_back(y);
                }
            }
            return false;
        });
        EXPECT_EQ(width, 640 * scale);
        EXPECT_EQ(height, 480 * scale);
        ASSERT_EQ(whiteRows.size(), std::size_t(300 * scale));
        EXPECT_EQ(whiteRows.front(), 80 * scale);
        EXPECT_EQ(whiteRows.back(), 380 * scale - 1);
    }
}

// Draws a bar one pixel longer every frame: a frame shows how many came before it.
class CountingPart : public DemoPart {
public:
    CountingPart() : DemoPart(0, 0) {}
    // Through the seam, as the show's parts draw, so that a frame run on the
    // state keeper draws nothing.
    bool Render(int, float) override {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl::Disable(GL_TEXTURE_2D);
        gl::MatrixMode(GL_PROJECTION);
        gl::LoadIdentity();
        gl::Ortho(0, 640, 0, 300, -1, 1);
        gl::MatrixMode(GL_MODELVIEW);
        gl::LoadIdentity();
        gl::Color3f(1, 1, 1);
        ++frames;
        gl::Begin(GL_QUADS);
        gl::Vertex2i(0, 0);
        gl::Vertex2i(frames, 0);
        gl::Vertex2i(frames, 300);
        gl::Vertex2i(0, 300);
        gl::End();
        gl::Enable(GL_TEXTURE_2D);
        return true;
    }
    int frames = 0;
};

DemoPart* MakeCountingPart(int) {
    return new CountingPart;
}

// The pixels of frame index, the frames rasterise names drawn (all when empty).
std::vector<u32> FrameAfter(int index, const std::function<bool(int)>& rasterise, long fps = 10,
                            PartMaker makePart = MakeCountingPart) {
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = fps;
    settings.makePart = makePart;
    settings.readFrame = [index](int i) { return i == index; };
    settings.rasterise = rasterise;
    std::vector<u32> pixels;
    PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        if (frame.pixels != nullptr) {
            pixels = *frame.pixels;
        }
        return frame.index < index;
    });
    return pixels;
}

// Frames that are only run still count: the frame after them is the one the whole
// run draws, while a frame that is run but not rasterised never gets its pixels.
TEST(OffscreenPlay, FramesRunWithoutRasterisingLeaveTheLaterFramesAsTheyWere) {
    const std::vector<u32> drawn = FrameAfter(30, {});
    const std::vector<u32> skipped = FrameAfter(30, [](int i) { return i >= 30; });
    ASSERT_EQ(drawn.size(), 640u * 480u);
    EXPECT_EQ(drawn, skipped);
    EXPECT_EQ(drawn[240 * 640 + 30] & 0xFFFFFF, 0xFFFFFFu); // the 31st frame's bar
    EXPECT_EQ(drawn[240 * 640 + 31] & 0xFFFFFF, 0u);

    const std::vector<u32> unrasterised = FrameAfter(30, [](int i) { return i != 30; });
    ASSERT_EQ(unrasterised.size(), drawn.size());
    EXPECT_NE(unrasterised[240 * 640 + 30] & 0xFFFFFF, 0xFFFFFFu);
}

// The show's pixels of one frame, every frame before it kept (run unseen).
std::vector<u32> ReachedFrame(long fps, int index) {
    return FrameAfter(
        index, [index](int k) { return k == index; }, fps, MakeShowPart);
}

// At every whole rate 99.0 s is a frame (99 x fps) that no slot draws: reached
// alone it shows the frame before it, as a show that draws every frame does.
TEST(OffscreenPlay, TheFrameInNoSlotShowsTheFrameBeforeAtEveryRate) {
    for (long fps : {1L, 24L, 144L, 1000L}) {
        SCOPED_TRACE("fps " + std::to_string(fps));
        const int inNoSlot = int(99 * fps);
        const std::vector<u32> before = ReachedFrame(fps, inNoSlot - 1);
        ASSERT_EQ(before.size(), 640u * 480u);
        EXPECT_TRUE(ReachedFrame(fps, inNoSlot) == before);
    }
}

} // namespace
