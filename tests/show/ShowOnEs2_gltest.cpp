// The whole show drawn twice offscreen at 60 frames a second, once by
// the driver's GL and once by the GLES 2 pipeline on an OpenGL ES 2.0 context:
// at the golden moments and at the first frame of every part the two frames must
// agree at 640 x 480 within a mean of 1.5 levels and under 1 % of channels off by
// more than 24, whether the frames before were kept or drawn behind a scissor box.
// Both frames of each moment are kept in build/test-output/es2-show/ROUTE/ to be
// looked at, with the figures in figures.txt.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gl/es2/Es2Backend.h"
#include "gl/es2/Es2Pipeline.h"
#include "parts/ShowParts.h"
#include "runtime/OffscreenPlay.h"
#include "runtime/Timeline.h"
#include "support/FrameDifference.h"
#include "support/Png.h"

namespace {

constexpr int kFps = 60;
const int kGoldenSeconds[] = {5, 20, 30, 40, 60, 70, 78, 85, 95, 105, 130, 150};

double FrameTime(int index) {
    return static_cast<float>(static_cast<double>(index) / kFps);
}

// The first frame that each part draws, by the timeline's own bounds.
std::map<int, int> FirstFramesOfParts() {
    std::map<int, int> first; // frame -> part
    std::set<int> seen;
    for (int index = 0; index < 161 * kFps && seen.size() < 4; ++index) {
        for (const TimelineSlot& slot : kTimeline) {
            if (slot.action == TimelineAction::DrawPart && SlotHolds(slot, FrameTime(index)) &&
                seen.insert(slot.part).second) {
                first[index] = slot.part;
            }
        }
    }
    return first;
}

std::map<int, std::vector<u32>> RunShow(GlBackend backend, SkipWith skip,
                                        const std::set<int>& wanted) {
    OffscreenPlaySettings settings;
    settings.skipWith = skip;
    settings.ticksPerSecond = kFps;
    settings.makePart = MakeShowPart;
    settings.gl = backend;
    settings.readFrame = [&](int index) { return wanted.count(index) != 0; };
    settings.rasterise = settings.readFrame;
    const int last = *wanted.rbegin();
    std::map<int, std::vector<u32>> frames;
    bool onEs = false;
    int pipelineDraws = 0;
    const int code = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        if (frame.pixels != nullptr && frame.width == 640 && frame.height == 480) {
            frames[frame.index] = *frame.pixels;
        }
        if (frame.index == last) {
            const auto* version = reinterpret_cast<const char*>(::glGetString(GL_VERSION));
            onEs = version != nullptr && std::strncmp(version, "OpenGL ES", 9) == 0;
            pipelineDraws = gl::Es2Pipeline() != nullptr ? gl::Es2Pipeline()->DrawCalls() : 0;
        }
        return frame.index < last;
    });
    EXPECT_EQ(code, 0) << GlBackendName(backend);
    // Each run on the context and through the pipeline it was meant for.
    EXPECT_EQ(onEs, backend == GlBackend::Es2);
    EXPECT_EQ(pipelineDraws > 0, backend == GlBackend::Es2);
    return frames;
}

std::vector<u32> ToRgba(const std::vector<u32>& argb) {
    std::vector<u32> rgba(argb.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const u32 p = argb[i];
        rgba[i] = (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16 | 0xFF000000u;
    }
    return rgba;
}

// Each moment's two frames, kept to be looked at, with the figures.
void Compare(const std::map<int, std::vector<u32>>& driver,
             const std::map<int, std::vector<u32>>& es2, const std::map<int, std::string>& moments,
             const std::string& route) {
    const std::filesystem::path folder = TestOutputPath("es2-show/" + route);
    std::filesystem::create_directories(folder);
    FILE* figures = std::fopen((folder / "figures.txt").string().c_str(), "w");
    ASSERT_NE(figures, nullptr);
    for (const auto& [index, what] : moments) {
        SCOPED_TRACE(what + ", frame " + std::to_string(index));
        ASSERT_EQ(driver.count(index), 1u);
        ASSERT_EQ(es2.count(index), 1u);
        const FrameDifference d = CompareFrames(driver.at(index), es2.at(index));
        std::fprintf(figures,
                     "frame %5d  %-22s mean %.3f levels, %.3f %% of channels off by > %d\n", index,
                     what.c_str(), d.meanLevels, 100.0 * d.largeShare, FrameDifference::kLarge);
        char name[64];
        std::snprintf(name, sizeof name, "frame_%06d", index);
        const std::string stem = (folder / name).string();
        EXPECT_TRUE(WriteRgbPng(stem + "_driver.png", ToRgba(driver.at(index)), 640, 480, false));
        EXPECT_TRUE(WriteRgbPng(stem + "_es2.png", ToRgba(es2.at(index)), 640, 480, false));
        EXPECT_LT(d.meanLevels, 1.5);
        EXPECT_LT(d.largeShare, 0.01);
    }
    std::fclose(figures);
}

TEST(ShowOnEs2, FramesMatchTheDriversAtTheGoldenMomentsAndEachPartsFirstFrame) {
    std::map<int, std::string> moments;
    for (int seconds : kGoldenSeconds) {
        moments[seconds * kFps] = "t = " + std::to_string(seconds) + " s";
    }
    for (const auto& [index, part] : FirstFramesOfParts()) {
        moments[index] = "first frame of part " + std::to_string(part);
    }
    std::set<int> wanted;
    for (const auto& [index, what] : moments) {
        wanted.insert(index);
    }
    const auto driver = RunShow(GlBackend::Driver, SkipWith::StateKeeper, wanted);
    // The frames before a moment kept (state only, as seeks and captures run them)
    // or drawn behind a 1 x 1 scissor box (every block through the pipeline).
    const std::pair<const char*, SkipWith> routes[] = {{"kept", SkipWith::StateKeeper},
                                                       {"boxed", SkipWith::ScissorBox}};
    for (const auto& [route, skip] : routes) {
        SCOPED_TRACE(route);
        const auto es2 = RunShow(GlBackend::Es2, skip, wanted);
        Compare(driver, es2, moments, route);
    }
}

const char* unplaced = "";
int LookupWithout(const char* name, int place) {
    return std::strcmp(name, unplaced) == 0 || unplaced[0] == '\0' ? -1 : place;
}

// A driver that loses a uniform ends the show with the reason and a failure,
// never black frames and success: the first program (u_projection) fails at
// the start, a later one (the title's fog colour) at the first frame needing it.
TEST(ShowOnEs2, AProgramMissingAUniformEndsTheShowWithTheReason) {
    const struct {
        const char* uniform; // "" for every one
        const char* says;
    } cases[] = {
        {"", "The GLES 2 pipeline cannot run on this context: the linked program for plain "
             "drawing has no uniform u_projection"},
        {"u_fogColor", "The GLES 2 pipeline cannot draw: the linked program for "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uniform);
        unplaced = c.uniform;
        es2::SetUniformLookup(LookupWithout);
        OffscreenPlaySettings settings;
        settings.ticksPerSecond = kFps;
        settings.makePart = MakeShowPart;
        settings.gl = GlBackend::Es2;
        int frames = 0;
        testing::internal::CaptureStderr();
        const int exitCode = PlayOffscreen(settings, [&](const PlayedFrame&) {
            ++frames;
            return frames < 10;
        });
        const std::string err = testing::internal::GetCapturedStderr();
        es2::SetUniformLookup(nullptr);
        EXPECT_NE(exitCode, 0);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_LT(frames, 10);
        if (c.uniform[0] != '\0') {
            EXPECT_NE(err.find(c.uniform), std::string::npos) << err;
        }
    }
}

} // namespace
