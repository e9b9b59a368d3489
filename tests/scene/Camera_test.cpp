/*
 * Checks a camera's starting pose and how moving, turning, rolling and resetting change it. The
 * frame's columns 0 to 2 are the camera's own axes and column 3 is its position. The steps of the
 * second test build on one another, so each expected value depends on the moves and turns before
 * it.
 */
#include <gtest/gtest.h>

#include "scene/Camera.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

void ExpectColumn(const Matrix4& m, int column, float x, float y, float z) {
    EXPECT_NEAR(m.m[column], x, 1e-6f) << "column " << column;
    EXPECT_NEAR(m.m[4 + column], y, 1e-6f) << "column " << column;
    EXPECT_NEAR(m.m[8 + column], z, 1e-6f) << "column " << column;
}

TEST(Camera, StartsAtOriginLookingDownMinusZ) {
    Camera camera("FreeCamera");
    EXPECT_STREQ(camera.name, "FreeCamera");
    EXPECT_EQ(camera.fov, 0.0f);
    EXPECT_EQ(camera.nearPlane, 5.0f);
    EXPECT_EQ(camera.farPlane, 1000.0f);
    EXPECT_EQ(camera.roll, 0.0f);
    ExpectColumn(*camera.frame, 0, -1, 0, 0);
    ExpectColumn(*camera.frame, 1, 0, 1, 0);
    ExpectColumn(*camera.frame, 2, 0, 0, -1);
    ExpectColumn(*camera.frame, 3, 0, 0, 0);
}

TEST(Camera, MoveIsAlongItsOwnAxesAndRollAccumulates) {
    Camera camera("c");
    camera.Move(0, 0, 10); // forward along -Z
    ExpectColumn(*camera.frame, 3, 0, 0, -10);
    camera.Rotate(0, kHalfPi, 0); // turn about up: viewing axis becomes -X-ward
    ExpectColumn(*camera.frame, 2, 1, 0, 0);
    camera.Move(0, 0, 2);
    // The viewing axis is now (1, 0, 0), so 2 units forward raise x from 0 to 2 and leave z at
    // -10.
    ExpectColumn(*camera.frame, 3, 2, 0, -10);
    camera.Rotate(0, 0, 0.25f);
    camera.Roll(0.5f);
    EXPECT_FLOAT_EQ(camera.roll, 0.75f);
    camera.Reset();
    EXPECT_EQ(camera.roll, 0.0f);
    ExpectColumn(*camera.frame, 2, 0, 0, -1);
    ExpectColumn(*camera.frame, 3, 0, 0, 0);
}

} // namespace
