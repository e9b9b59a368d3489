// The whole show played offscreen at 60 frames a second, every part and
// timeline rule in play: chosen frames held against reference pictures kept in
// tests/show/golden/ (reduced to 160 x 120), the white flashes wholly white, and
// the rows outside the viewport band nothing but the clear colour.
//
// Frames between the chosen ones run without being rasterised, so every per-frame
// counter and random draw is as in the show. Each frame the test sees is also
// written, reduced, to build/test-output/golden/; after looking at them,
// scripts/accept-golden-frames.sh copies them over the references.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "parts/ShowParts.h"
#include "runtime/OffscreenPlay.h"
#include "support/Png.h"
#include "support/PngRead.h"

namespace {

constexpr int kFps = 60;
constexpr int kReduce = 4; // 640 x 480 frames kept as 160 x 120
constexpr int kBandTop = 80;
constexpr int kBandBottom = 380; // first row below the band

// A few moments of each part (and of its time windows).
const int kGoldenSeconds[] = {5, 20, 30, 40, 60, 70, 78, 85, 95, 105, 130, 150};

struct Flash {
    double after;
    double before;
};
const Flash kFlashes[] = {{27.3, 27.4}, {65.3, 65.4}, {81.3, 81.4}, {99.0, 99.1}};

// The show time of frame k as the show's stopwatches read it.
double FrameTime(int index) {
    return static_cast<float>(static_cast<double>(index) / kFps);
}

std::vector<int> FlashFrames(const Flash& flash) {
    std::vector<int> frames;
    for (int k = int(flash.after * kFps) - 2; k <= int(flash.before * kFps) + 2; ++k) {
        frames.push_back(k);
    }
    return frames;
}

// Averages kReduce x kReduce blocks, channel by channel.
std::vector<u32> Reduce(const std::vector<u32>& pixels, int width, int height) {
    const int w = width / kReduce;
    const int h = height / kReduce;
    std::vector<u32> reduced(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kReduce; ++dy) {
                for (int dx = 0; dx < kReduce; ++dx) {
                    const u32 p = pixels[std::size_t(y * kReduce + dy) * width + x * kReduce + dx];
                    sum[0] += p >> 16 & 255;
                    sum[1] += p >> 8 & 255;
                    sum[2] += p & 255;
                }
            }
            const unsigned n = kReduce * kReduce;
            reduced[std::size_t(y) * w + x] = 0xFF000000u | ((sum[0] + n / 2) / n) << 16 |
                                              ((sum[1] + n / 2) / n) << 8 | ((sum[2] + n / 2) / n);
        }
    }
    return reduced;
}

std::string FrameName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", index);
    return name;
}

void KeepCandidate(int index, const std::vector<u32>& reduced, int w, int h) {
    std::vector<u32> rgba(reduced.size());
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const u32 p = reduced[i];
        rgba[i] = (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16 | 0xFF000000u;
    }
    const std::filesystem::path folder = TestOutputPath("golden");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteRgbPng((folder / FrameName(index)).string(), rgba, w, h, false));
}

struct Difference {
    double meanAbsolute = 0;  // per channel, 0..255
    double largeFraction = 0; // of channel values off by more than kLarge
    static constexpr int kLarge = 24;
};

Difference Compare(const std::vector<u32>& a, const std::vector<u32>& b) {
    Difference d;
    long long total = 0;
    long long large = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            const int delta = std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255));
            total += delta;
            large += delta > Difference::kLarge ? 1 : 0;
        }
    }
    d.meanAbsolute = double(total) / (3.0 * a.size());
    d.largeFraction = double(large) / (3.0 * a.size());
    return d;
}

bool AllWhite(const std::vector<u32>& pixels) {
    for (u32 p : pixels) {
        if ((p & 0xFFFFFF) != 0xFFFFFF) {
            return false;
        }
    }
    return true;
}

// Rows above and below the band that differ from the frame's top-left pixel.
int RowsOutsideTheBandNotCleared(const std::vector<u32>& pixels, int width, int height) {
    const u32 clear = pixels[0] & 0xFFFFFF;
    int rows = 0;
    for (int y = 0; y < height; ++y) {
        if (y >= kBandTop && y < kBandBottom) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            if ((pixels[std::size_t(y) * width + x] & 0xFFFFFF) != clear) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

struct Seen {
    int width = 0;
    int height = 0;
    std::vector<u32> pixels;
};

// One run of the show for all the checks: it is the costly part.
std::map<int, Seen> RunShow(int* exitCode) {
    std::set<int> wanted;
    for (int seconds : kGoldenSeconds) {
        wanted.insert(seconds * kFps);
    }
    for (const Flash& flash : kFlashes) {
        for (int index : FlashFrames(flash)) {
            wanted.insert(index);
        }
    }
    const int last = *wanted.rbegin();
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = kFps;
    settings.makePart = MakeShowPart;
    settings.readFrame = [&](int index) { return wanted.count(index) != 0; };
    settings.rasterise = settings.readFrame;
    std::map<int, Seen> frames;
    *exitCode = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        if (frame.pixels != nullptr) {
            frames[frame.index] = Seen{frame.width, frame.height, *frame.pixels};
        }
        return frame.index < last;
    });
    return frames;
}

void CheckGoldenFrames(std::map<int, Seen>& frames) {
    for (int seconds : kGoldenSeconds) {
        const int index = seconds * kFps;
        SCOPED_TRACE("t = " + std::to_string(seconds) + " s, " + FrameName(index));
        ASSERT_EQ(frames.count(index), 1u);
        const Seen& seen = frames[index];
        ASSERT_EQ(seen.width, 640);
        ASSERT_EQ(seen.height, 480);
        const std::vector<u32> reduced = Reduce(seen.pixels, seen.width, seen.height);
        KeepCandidate(index, reduced, seen.width / kReduce, seen.height / kReduce);

        const std::string reference =
            std::string(BREVANTI_SOURCE_DIR) + "/tests/show/golden/" + FrameName(index);
        std::vector<u32> golden;
        int w = 0;
        int h = 0;
        EXPECT_TRUE(ReadPng(reference, &golden, &w, &h))
            << "no reference " << reference
            << " (look at build/test-output/golden/, then scripts/accept-golden-frames.sh)";
        if (w != seen.width / kReduce || h != seen.height / kReduce) {
            ADD_FAILURE() << "the reference is " << w << " x " << h;
            continue;
        }
        // llvmpipe draws the same pixels on one Mesa version; the allowance is for
        // another version's rounding at edges, not for a changed picture.
        const Difference d = Compare(reduced, golden);
        EXPECT_LT(d.meanAbsolute, 1.0);
        EXPECT_LT(d.largeFraction, 0.002);
    }
}

void CheckFlashes(std::map<int, Seen>& frames) {
    for (const Flash& flash : kFlashes) {
        int whiteFrames = 0;
        for (int index : FlashFrames(flash)) {
            const double t = FrameTime(index);
            const bool inside = flash.after < t && t < flash.before;
            SCOPED_TRACE("frame " + std::to_string(index) + " at t = " + std::to_string(t));
            ASSERT_EQ(frames.count(index), 1u);
            EXPECT_EQ(AllWhite(frames[index].pixels), inside);
            whiteFrames += inside ? 1 : 0;
        }
        EXPECT_GE(whiteFrames, 5); // a tenth of a second at 60 fps
    }
}

TEST(ShowFrames, GoldenMomentsWhiteFlashesAndTheBandOfTheWholeShow) {
    int exitCode = -1;
    std::map<int, Seen> frames = RunShow(&exitCode);
    ASSERT_EQ(exitCode, 0);
    {
        SCOPED_TRACE("golden frames");
        CheckGoldenFrames(frames);
    }
    {
        SCOPED_TRACE("white flashes");
        CheckFlashes(frames);
    }
    SCOPED_TRACE("rows outside the band");
    for (const auto& [index, seen] : frames) {
        SCOPED_TRACE(FrameName(index));
        EXPECT_EQ(RowsOutsideTheBandNotCleared(seen.pixels, seen.width, seen.height), 0);
    }
}

} // namespace
