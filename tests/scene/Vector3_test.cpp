/*
 * Checks the vector operations the normals rest on, from Normalize and Cross up to TriangleNormal,
 * and then the scalar functions. Results are compared with values worked out by hand, including
 * the zero-length cases.
 */
#include <gtest/gtest.h>

#include "scene/ScalarMath.h"
#include "scene/Vector3.h"

namespace {

// Allows each component a few units in the last place, since 3 / 5 need not round to exactly 0.6f.
void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(Vector3, NormalizeGivesUnitLengthAndZeroBecomesOnes) {
    struct Case {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}},
        {{0, 0, 0}, {1, 1, 1}},      // not a unit vector: the zero vector has no direction
        {{1e-30f, 0, 0}, {1, 1, 1}}, // its square underflows to a length of exactly 0
    };
    for (const Case& c : cases) {
        Vector3 v = c.in;
        v.Normalize();
        ExpectVector(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Vector3, CrossProductFollowsTheRightHand) {
    struct Case {
        Vector3 a, b, out;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases) {
        Vector3 v;
        v.Cross(c.a, c.b);
        ExpectVector(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Vector3, CrossIntoOneOfItsOwnArguments) {
    Vector3 a(1, 2, 3);
    // The target is also an operand: if x were stored before y was worked out, y would come to 3 *
    // 4 + 3 * 6 = 30 instead of 6.
    a.Cross(a, Vector3(4, 5, 6));
    ExpectVector(a, -3, 6, -3);
}

TEST(Vector3, DifferenceIsSecondMinusFirst) {
    Vector3 v;
    v.SetDifference(Vector3(1, 2, 3), Vector3(5, 5, 5));
    ExpectVector(v, 4, 3, 2);
    ExpectVector(Vector3(1, 2, 3) - Vector3(5, 5, 5), -4, -3, -2);
    ExpectVector(Vector3(1, 2, 3) + Vector3(5, 5, 5), 6, 7, 8);
}

TEST(Vector3, TriangleNormalIsCounterClockwiseUnit) {
    Vector3 n;
    n.TriangleNormal(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    ExpectVector(n, 0, 0, 1);
    // The same kind of corner taken in the other order turns the normal round to -z.
    n.TriangleNormal(Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(2, 0, 0));
    ExpectVector(n, 0, 0, -1);
    // Two equal corners give a zero edge and so a zero cross product, which Normalize turns into
    // ones.
    n.TriangleNormal(Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(2, 2, 2));
    ExpectVector(n, 1, 1, 1); // degenerate
}

TEST(ScalarMath, ResultsAreSinglePrecision) {
    EXPECT_EQ(Sqrt(2.0f), static_cast<float>(1.4142135623730951));
    EXPECT_EQ(Sin(0.0f), 0.0f);
    EXPECT_EQ(Cos(0.0f), 1.0f);
    EXPECT_NEAR(Sin(1.5707964f), 1.0f, 1e-7f);
}

} // namespace
