/*
 * Checks a 4 x 4 matrix stored row by row, whose columns 0 to 2 hold the X, Y and Z axes and
 * column 3 the position. LookAt, the rotations, the translations and Read all work on columns, so
 * most results are compared a column at a time. Tests that start from Numbered, where no two
 * elements are equal, reveal elements that were missed, misplaced or overwritten.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "scene/Matrix4.h"
#include "scene/SceneFileIo.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

// Element (row, column) is m[4 * row + column], so column 3 is elements 3, 7 and 11. The fourth
// row is not looked at here.
void ExpectColumn(const Matrix4& m, int column, float x, float y, float z) {
    EXPECT_NEAR(m.m[column], x, 1e-6f) << "column " << column;
    EXPECT_NEAR(m.m[4 + column], y, 1e-6f) << "column " << column;
    EXPECT_NEAR(m.m[8 + column], z, 1e-6f) << "column " << column;
}

void ExpectBottomRow(const Matrix4& m) {
    EXPECT_EQ(m.m[12], 0.0f);
    EXPECT_EQ(m.m[13], 0.0f);
    EXPECT_EQ(m.m[14], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

// Row 0 is 1 2 3 4 and the bottom row 13 14 15 16, so it shows whether a method resets the bottom
// row to 0 0 0 1.
Matrix4 Numbered() {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = static_cast<float>(i + 1);
    }
    return m;
}

TEST(Matrix4, StartsAsIdentity) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) {
        // The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
        EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
}

TEST(Matrix4, LookAtTowardsMinusZ) {
    Matrix4 m = Numbered();
    m.LookAt(Vector3(0, 0, 0), Vector3(0, 0, -1), 0.0f);
    ExpectColumn(m, 0, -1, 0, 0);
    ExpectColumn(m, 1, 0, 1, 0);
    ExpectColumn(m, 2, 0, 0, -1);
    ExpectColumn(m, 3, 0, 0, 0);
    ExpectBottomRow(m);
}

TEST(Matrix4, LookAtKeepsPositionAndUpIsPerpendicular) {
    Matrix4 m;
    m.LookAt(Vector3(1, 2, 3), Vector3(1, 5, 7), 0.0f); // forward (0, 0.6, 0.8)
    ExpectColumn(m, 3, 1, 2, 3);
    ExpectColumn(m, 2, 0, 0.6f, 0.8f);
    // (0, 1, 0) less its part along forward, 0.6 * (0, 0.6, 0.8), is (0, 0.64, -0.48); divided by
    // its length 0.8 it gives this column.
    ExpectColumn(m, 1, 0, 0.8f, -0.6f);
}

TEST(Matrix4, LookAtRollTurnsAboutViewingAxis) {
    Matrix4 m;
    m.LookAt(Vector3(0, 0, 0), Vector3(0, 0, -1), kHalfPi);
    // At a quarter turn cs is 0 and sn is 1, so X takes the old Y and Y takes the old X negated.
    ExpectColumn(m, 0, 0, 1, 0); // cs*X + sn*Y
    ExpectColumn(m, 1, 1, 0, 0); // cs*Y - sn*X
    ExpectColumn(m, 2, 0, 0, -1);
}

TEST(Matrix4, RotationsReplaceTwoColumns) {
    // Quarter turns on a frame with distinct columns show which columns move and how.
    struct Case {
        void (Matrix4::*rotate)(float);
        int first, second; // the columns that change
    } cases[] = {
        {&Matrix4::RotateX, 1, 2},
        {&Matrix4::RotateY, 0, 2},
        {&Matrix4::RotateZ, 0, 1},
    };
    for (const Case& c : cases) {
        Matrix4 before = Numbered();
        Matrix4 m = Numbered();
        (m.*c.rotate)(kHalfPi);
        for (int row = 0; row < 3; ++row) {
            const float* in = &before.m[4 * row];
            const float* out = &m.m[4 * row];
            for (int column = 0; column < 4; ++column) {
                if (column != c.first && column != c.second) {
                    // Untouched columns must match exactly, as no arithmetic may reach them.
                    EXPECT_EQ(out[column], in[column]);
                }
            }
            // Row 0 starts as 1 2 3 4, so RotateX makes it 1 -3 2 4. The tolerance is needed
            // because the cosine of a float quarter turn is not exactly 0.
            if (c.first == 1) { // X: c1 = -c2, c2 = c1
                EXPECT_NEAR(out[1], -in[2], 1e-5f);
                EXPECT_NEAR(out[2], in[1], 1e-5f);
            } else if (c.first == 0 && c.second == 2) { // Y: c0 = c2, c2 = -c0
                EXPECT_NEAR(out[0], in[2], 1e-5f);
                EXPECT_NEAR(out[2], -in[0], 1e-5f);
            } else { // Z: c0 = c1, c1 = -c0
                EXPECT_NEAR(out[0], in[1], 1e-5f);
                EXPECT_NEAR(out[1], -in[0], 1e-5f);
            }
        }
        ExpectBottomRow(m);
    }
}

TEST(Matrix4, RotateZByZeroOnlyResetsBottomRow) {
    Matrix4 m = Numbered();
    m.RotateZ(0.0f);
    for (int i = 0; i < 12; ++i) {
        // Cosine 1 and sine 0 leave the values exact, so no tolerance is needed.
        EXPECT_EQ(m.m[i], static_cast<float>(i + 1));
    }
    ExpectBottomRow(m);
}

TEST(Matrix4, TranslationsInWorldAndLocalAxes) {
    Matrix4 m;
    m.LookAt(Vector3(0, 0, 0), Vector3(0, 0, -1), 0.0f);
    m.TranslateLocal(1, 2, 3); // along X = (-1,0,0), Y = (0,1,0), Z = (0,0,-1)
    ExpectColumn(m, 3, -1, 2, -3);
    m.TranslateWorld(1, 1, 1);
    // World axes ignore the frame's own: (-1, 2, -3) plus (1, 1, 1).
    ExpectColumn(m, 3, 0, 3, -2);
    m.SetPosition(7, 8, 9);
    ExpectColumn(m, 3, 7, 8, 9);
}

TEST(Matrix4, AssignCopiesAndReturnsTheResult) {
    Matrix4 source = Numbered();
    Matrix4 m;
    Matrix4 result = m.Assign(source);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.m[i], source.m[i]);
        EXPECT_EQ(result.m[i], source.m[i]);
    }
}

TEST(Matrix4, ReadFillsColumnsAndKeepsBottomRow) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < 12; ++i) {
        WriteF32(file, static_cast<float>(i + 1));
    }
    // Returns to the start, and C requires such a repositioning between writing and reading one
    // stream.
    std::rewind(file);
    Matrix4 m = Numbered();
    m.Read(file);
    std::fclose(file);
    ExpectColumn(m, 0, 1, 2, 3);
    // The file holds one column after another, so its second three numbers go to elements 1, 5 and
    // 9.
    ExpectColumn(m, 1, 4, 5, 6);
    ExpectColumn(m, 2, 7, 8, 9);
    ExpectColumn(m, 3, 10, 11, 12);
    // Unlike LookAt and the rotations, Read leaves the bottom row as it was.
    EXPECT_EQ(m.m[12], 13.0f);
    EXPECT_EQ(m.m[15], 16.0f);
}

} // namespace
