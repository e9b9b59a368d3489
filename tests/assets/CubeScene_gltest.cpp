// The cube scene seen as the cube part shows it: loaded by the engine's reader, its first
// mesh moved as the part moves it and then along the part's choreography at 60 frames per
// second, drawn unlit and environment-mapped through the file's own camera with the far
// plane at 300.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ShowView.h"
#include "parts/CubeChoreography.h"
#include "parts/CubePartText.h"
#include "parts/SceneLook.h"
#include "scene/Mesh.h"
#include "support/HeadlessGl.h"

namespace {

using namespace showview;

constexpr int kInView = 300;          // lit pixels: a cube's corner or a stretch of the rod
constexpr float kScrollSpeed = 26.0f; // text units per second, as the part scrolls

// Lit pixels of the band (bottom row first) inside the ink of a column line on screen at
// part time a. The long special-thanks heading spans the picture and may cross the object.
int LitUnderTheColumn(float a) {
    std::vector<u32> frame = ReadFramebufferRgba(kFrameWidth, kFrameHeight);
    int under = 0;
    for (int i = 0; i < kCubeTextLines; ++i) {
        if (i == cubetext::kThanksHeading)
            continue;
        const CubeTextLine& line = kCubeText[i];
        // The part prints in 640 x 480 units squeezed into the band; a glyph's ink keeps to
        // columns 1 to 10 and rows 1 to 14 of its 16-unit cell, the pen moving 10 units.
        float y = a * kScrollSpeed - float(line.offset);
        int bottom = int((y + 1) * kBandHeight / 480), top = int((y + 15) * kBandHeight / 480);
        int left = line.x + 1, right = line.x + 10 * int(std::strlen(line.text)) + 1;
        for (int by = std::max(bottom, 0); by <= std::min(top, kBandHeight - 1); ++by)
            for (int bx = std::max(left, 0); bx <= std::min(right, kBandWidth - 1); ++bx)
                if ((frame[size_t(by + kBandY) * kFrameWidth + bx + kBandX] & 0xFFFFFF) != 0)
                    ++under;
    }
    return under;
}

// The column of the picture the object keeps to: right of the greetings and credits
// (the widest end near x = 440) and clear of the right edge.
constexpr int kObjectLeft = 450, kObjectRight = 600;

TEST(CubeScene, TheObjectKeepsToItsColumnAndMostlyInViewAlongTheWholeChoreography) {
    HeadlessGl gl(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(gl.ok());
    std::unique_ptr<ScenePreview> cubo = LoadShowScene(kCubeSceneLook);
    ASSERT_NE(cubo, nullptr);
    ASSERT_NE(cubo->scene->meshes, nullptr);
    Mesh& cube = *cubo->scene->meshes;

    // Frames to look at, in seconds since 99 s: the start (the first frame, before any
    // move, as `vantor scene render` draws it), the sinking, its lowest point, the turning
    // rise, its top, the jump away and the drop, the approach and the end of the show.
    const float looks[] = {0, 8, 16, 24, 30, 33.05f, 37, 44, 50, 53.05f, 54.8f, 58, 61.9f, 62};
    size_t next = 0;
    int frames = 0, framesInView = 0, framesOutOfColumn = 0, framesOverText = 0;
    std::string outOfColumn;
    for (int frame = 0;; ++frame) {
        float a = float(99.1 + frame / 60.0) - 99.0f;
        if (a > 62.0f)
            break;
        bool look = next < std::size(looks) && a >= looks[next];
        // Every third frame is drawn: the object's moves are per frame, and the quickest
        // (the jump and the drop) last six frames.
        if (look || frame % 3 == 0) {
            UseBand();
            cubo->Draw(cubo->FirstView());
            char name[64];
            std::snprintf(name, sizeof name, "cubo_a%04.1f.png", a);
            Coverage seen = FinishFrame(look ? name : "");
            ++frames;
            if (seen.lit >= kInView)
                ++framesInView;
            if (seen.lit > 0 && (seen.left < kObjectLeft || seen.right > kObjectRight)) {
                if (framesOutOfColumn++ == 0)
                    outOfColumn = "first at a = " + std::to_string(a) +
                                  ": x = " + std::to_string(seen.left) + " to " +
                                  std::to_string(seen.right);
            }
            // From 101 s the object keeps clear of the greetings and credits beside it.
            if (a >= 2 && LitUnderTheColumn(a) > 0)
                ++framesOverText;
            if (look)
                ++next;
        }
        StepCubeChoreography(cube, a);
    }
    EXPECT_EQ(framesOutOfColumn, 0) << outOfColumn << " (of " << frames << " frames checked)";
    EXPECT_EQ(framesOverText, 0) << "of " << frames << " frames checked";
    EXPECT_GT(framesInView, frames * 9 / 10) << "of " << frames << " frames checked";
}

} // namespace
