// The line a capture ends with says what was done, where in the show, and what it
// took.
#include "vantor/capture/CaptureSummary.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<int> Span(int first, int last) {
    std::vector<int> frames(std::size_t(last - first + 1));
    std::iota(frames.begin(), frames.end(), first);
    return frames;
}

TEST(CaptureSummary, SaysWhatWasSavedOrWrittenAndWhatItTook) {
    const struct {
        CaptureDone done;
        const char* line;
    } cases[] = {
        {{{1260}, 60, "d", "", "", 1.43},
         "saved 1 frame at 21.00 s in d; ran 1261 frames in 1.4 s"},
        {{{1260, 1350}, 60, "d", "", "", 0.7},
         "saved 2 frames at 21.00 and 22.50 s in d; ran 1351 frames in 0.70 s"},
        {{{60, 120, 180, 240, 300}, 60, "d", "", "", 2},
         "saved 5 frames between 1.00 and 5.00 s in d; ran 301 frames in 2.0 s"},
        {{Span(2, 3), 10, "f", "", "", 0.5},
         "saved 2 frames from 0.20 to 0.30 s in f; ran 4 frames in 0.50 s, 0.40 x real time"},
        {{Span(0, 9661), 60, "", "brevanti.mp4", "", 33.04},
         "wrote brevanti.mp4 (0.00 to 161.02 s, 9662 frames); ran 9662 frames in 33.0 s, "
         "4.87 x real time"},
        {{Span(1000, 1010), 10, "d", "v.mp4", "s.wav", 2.4},
         "saved 11 frames from 100.00 to 101.00 s in d, wrote v.mp4 (100.00 to 101.00 s, 11 "
         "frames), wrote s.wav (100.00 to 101.00 s); ran 1011 frames in 2.4 s, 0.46 x real time"},
        // Frames a thousandth of a second apart read apart.
        {{{99000, 99002}, 1000, "d", "", "", 0.5},
         "saved 2 frames at 99.000 and 99.002 s in d; ran 99003 frames in 0.50 s"},
        {{{99000, 99001}, 1000, "d", "", "", 0.5},
         "saved 2 frames from 99.000 to 99.001 s in d; ran 99002 frames in 0.50 s, 0.00 x real "
         "time"},
        // Sound alone draws no frame: it says how much sound it rendered.
        {{Span(600, 1199), 60, "", "", "s.wav", 0.05},
         "wrote s.wav (10.00 to 19.98 s); rendered 10.00 s of sound in 0.05 s, 200.00 x real "
         "time"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaptureClosingLine(c.done), c.line);
    }
}

} // namespace
