#include "parts/CubeChoreography.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/Mesh.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float Below(float bound) {
    return std::nextafter(bound, -kInf);
}
float Above(float bound) {
    return std::nextafter(bound, kInf);
}

struct Pose {
    float x, y, z, rx, ry, rz;
};

// A mesh away from the origin and already turned about all three axes, so that
// every change the step makes shows.
constexpr Pose kStart = {1, 2, 3, 10, 20, 30};

Pose Step(float a) {
    Mesh mesh("Cube");
    mesh.SetPosition(kStart.x, kStart.y, kStart.z);
    mesh.SetRotation(kStart.rx, kStart.ry, kStart.rz);
    StepCubeChoreography(mesh, a);
    return {mesh.position->x, mesh.position->y, mesh.position->z,
            mesh.rotation->x, mesh.rotation->y, mesh.rotation->z};
}

void ExpectPose(const Pose& got, const Pose& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
    EXPECT_FLOAT_EQ(got.rx, want.rx);
    EXPECT_FLOAT_EQ(got.ry, want.ry);
    EXPECT_FLOAT_EQ(got.rz, want.rz);
}

// Where two windows meet, a frame that lands on the bound belongs to neither. The
// bounds 33.1, 53.1 and 53.2 are floats: compared as doubles, 33.1f (33.0999985)
// would still fall inside the window below it.
TEST(CubeChoreography, AFrameExactlyOnABoundMovesNothing) {
    for (float a : {33.0f, 33.1f, 53.0f, 53.1f, 53.2f}) {
        SCOPED_TRACE(a);
        ExpectPose(Step(a), kStart);
    }
}

// The smallest step to either side of each bound lands in the window there.
TEST(CubeChoreography, EachWindowReachesRightUpToItsBounds) {
    const auto sinking = [](float a) { return Pose{1, 2 - a / 70, 3, 10, 20, 30}; };
    const auto nudgedLeft = [](float) { return Pose{-1, 2, 3, 10, 20, 30}; };
    const auto turningRise = [](float a) { return Pose{1, 2 + a / 100, 3, 0, -6 * a, 0}; };
    const auto jumpedRight = [](float) { return Pose{16, 2, 3, 10, 20, 30}; };
    const auto dropped = [](float) { return Pose{1, -58, 3, 10, 20, 30}; };
    const auto drifting = [](float a) { return Pose{1 - a / 150, 2, 3, 10, 20, 30}; };
    struct Case {
        float a;
        Pose want;
    };
    const Case cases[] = {
        {0.1f, sinking(0.1f)},
        {Below(33), sinking(Below(33))},
        {Above(33), nudgedLeft(0)},
        {Below(33.1f), nudgedLeft(0)},
        {Above(33.1f), turningRise(Above(33.1f))},
        {Below(53), turningRise(Below(53))},
        {Above(53), jumpedRight(0)},
        {Below(53.1f), jumpedRight(0)},
        {Above(53.1f), dropped(0)},
        {Below(53.2f), dropped(0)},
        {Above(53.2f), drifting(Above(53.2f))},
        {62, drifting(62)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        ExpectPose(Step(c.a), c.want);
    }
}

// The turn sets the whole rotation each frame; once its window is over the mesh
// keeps the last angle set.
TEST(CubeChoreography, TheTurnKeepsItsLastAngleAfterItsWindow) {
    Mesh mesh("Cube");
    mesh.SetRotation(5, 0, 7);
    StepCubeChoreography(mesh, 40);
    EXPECT_EQ(mesh.rotation->x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.rotation->y, -240.0f);
    EXPECT_EQ(mesh.rotation->z, 0.0f);
    StepCubeChoreography(mesh, 52.5f);
    EXPECT_FLOAT_EQ(mesh.rotation->y, -315.0f);
    for (float a : {53.05f, 53.15f, 58.0f}) {
        StepCubeChoreography(mesh, a);
        EXPECT_FLOAT_EQ(mesh.rotation->y, -315.0f) << a;
    }
}

// The moves are per frame: the tenth of a second of the left jump moves the mesh
// about 12 units at 60 frames per second and about 6 at 30.
TEST(CubeChoreography, TheJumpLeftFollowsTheFrameRate) {
    for (int fps : {60, 30}) {
        Mesh mesh("Cube");
        for (int frame = 0;; ++frame) {
            // As the part reads it: seconds since 99 s from a stopwatch started at 0.
            const float a = float(99.1 + double(frame) / fps) - 99.0f;
            if (a > 34) {
                break;
            }
            StepCubeChoreography(mesh, a);
        }
        EXPECT_NEAR(mesh.position->x, -12.0f * fps / 60, 2.0f) << fps << " fps";
    }
}

} // namespace
