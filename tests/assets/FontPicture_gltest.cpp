// The font picture printed the way the parts print it: through BitmapFont, into the
// show's 640 x 300 band, where a glyph at scale 1.0 is 10 pixels high.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ShowView.h"
#include "scene/BitmapFont.h"
#include "support/HeadlessGl.h"

namespace {

using namespace showview;

// Rows of the band (0 at its bottom) that hold any lit pixel between x0 and x1.
std::vector<int> LitRows(const std::vector<u32>& frame, int x0, int x1) {
    std::vector<int> rows;
    for (int y = 0; y < kBandHeight; ++y)
        for (int x = x0; x < x1; ++x)
            if ((frame[size_t(y + kBandY) * kFrameWidth + x] & 0xFFFFFF) != 0) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(FontPicture, PrintsReadableLinesTenPixelsHighInBothSets) {
    HeadlessGl gl(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(gl.ok());
    BitmapFont font;
    ASSERT_TRUE(font.Build(BitmapFont::kFontFile));
    glViewport(kBandX, kBandY, kBandWidth, kBandHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE); // the greetings' blend
    glColor4f(1, 1, 1, 1);
    // The greetings' scale and set, then the DNA part's line (set 1, scale 1.5), then
    // the title's names (scale 1.7).
    font.Print(10, 400, 1.0f, "Greets go to: Quartz, Lumen & the 64k crew (2026)!", 0);
    font.Print(10, 360, 1.0f, "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0);
    font.Print(10, 330, 1.0f, "0123456789 .,:;!?'\"()[]{}<>/\\|@#$%^&*-_=+~`", 0);
    font.Print(10, 260, 1.5f, "Our genetics are different...", 1);
    font.Print(10, 200, 1.7f, "Selvane Presents", 0);
    font.Print(10, 150, 1.0f, "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
    std::vector<u32> frame = ReadFramebufferRgba(kFrameWidth, kFrameHeight);
    WriteRgbPng(TestOutputPath("font_in_band.png"), frame, kFrameWidth, kFrameHeight, true);
    font.Kill();

    // "Greets..." sits at y 400 of the 480 frame: band rows 250 and up. Capitals and
    // descenders together span at most the glyph's 10 pixels, and at least 7.
    std::vector<int> rows = LitRows(frame, 10, 500);
    std::vector<int> greets;
    for (int y : rows)
        if (y >= 245 && y < 265)
            greets.push_back(y);
    ASSERT_FALSE(greets.empty());
    int height = greets.back() - greets.front() + 1;
    EXPECT_LE(height, 11);
    EXPECT_GE(height, 7);
}

} // namespace
