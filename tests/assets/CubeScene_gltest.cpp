// The cube scene seen as the cube part shows it: loaded by the engine's reader, its first
// mesh moved as the part moves it and then along the part's choreography at 60 frames per
// second, drawn unlit and environment-mapped through the file's own camera with the far
// plane at 300.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ShowView.h"
#include "parts/CubeChoreography.h"
#include "parts/SceneLook.h"
#include "scene/Mesh.h"
#include "support/HeadlessGl.h"

namespace {

using namespace showview;

constexpr int kMostOfACube = 5000;

TEST(CubeScene, TheObjectStaysInTheBandAlongTheWholeChoreography) {
    HeadlessGl gl(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(gl.ok());
    std::unique_ptr<ScenePreview> cubo = LoadShowScene(kCubeSceneLook);
    ASSERT_NE(cubo, nullptr);
    ASSERT_NE(cubo->scene->meshes, nullptr);
    Mesh& cube = *cubo->scene->meshes;

    // Frames to look at, in seconds since 99 s: the start (the first frame, before any
    // move, as `vantor scene render` draws it), the sinking, its lowest point, the turning
    // rise, its top, after the drop and the end of the show.
    const float looks[] = {0, 8, 16, 24, 30, 33.05f, 37, 44, 50, 53.05f, 53.25f, 58, 61.9f};
    size_t next = 0;
    int frames = 0, framesWithTooLittle = 0;
    for (int frame = 0;; ++frame) {
        float a = float(99.1 + frame / 60.0) - 99.0f;
        if (a >= 62.0f)
            break;
        bool look = next < std::size(looks) && a >= looks[next];
        // Every tenth frame is drawn to see that some of the object is always in the band.
        if (look || frame % 10 == 0) {
            UseBand();
            cubo->Draw(cubo->FirstView());
            char name[64];
            std::snprintf(name, sizeof name, "cubo_a%04.1f.png", a);
            Coverage seen = FinishFrame(look ? name : "");
            ++frames;
            // A good part of one of the cubes: the smallest fills about 15000 pixels.
            if (seen.lit < kMostOfACube)
                ++framesWithTooLittle;
            if (look) {
                SCOPED_TRACE(name);
                EXPECT_GT(seen.lit, kMostOfACube);
                ++next;
            }
        }
        StepCubeChoreography(cube, a);
    }
    EXPECT_EQ(framesWithTooLittle, 0) << "of " << frames << " frames checked";
}

} // namespace
