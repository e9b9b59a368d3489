/*
 * Checks Mesh on its own: what a new mesh holds, how name, rotation and scale are limited, and
 * which normals come out of known geometry. The normal tests write vertices and faces straight
 * into the mesh, call ComputeNormals and compare both normal arrays with values worked out by
 * hand. Comparisons allow 1e-6 per component, which absorbs the rounding of square roots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "scene/Mesh.h"

namespace {

void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

// Overwrites the array pointers without freeing what they held, so use it once per mesh, on a
// newly constructed one.
void SetGeometry(Mesh& mesh, std::initializer_list<Vector3> vertices,
                 std::initializer_list<Face> faces) {
    mesh.vertexCount = static_cast<u32>(vertices.size());
    mesh.vertices = new Vector3[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), mesh.vertices);
    mesh.faceCount = static_cast<u32>(faces.size());
    mesh.faces = new Face[faces.size()];
    std::copy(faces.begin(), faces.end(), mesh.faces);
}

Face MakeFace(u32 a, u32 b, u32 c) {
    Face face;
    face.indexA = a;
    face.indexB = b;
    face.indexC = c;
    return face;
}

TEST(Mesh, ConstructorDefaults) {
    Mesh mesh("Box");
    EXPECT_STREQ(mesh.name, "Box");
    ExpectVector(*mesh.position, 0, 0, 0);
    ExpectVector(*mesh.rotation, 0, 0, 0);
    EXPECT_EQ(mesh.scale, 100.0f);
    EXPECT_TRUE(mesh.visible);
    EXPECT_EQ(mesh.next, nullptr);
    EXPECT_EQ(mesh.vertices, nullptr);
}

TEST(Mesh, LongNameIsCutAndTerminated) {
    std::string longName(400, 'n');
    Mesh mesh(longName.c_str());
    EXPECT_EQ(std::strlen(mesh.name), 255u);
}

TEST(Mesh, RotationWrapsOnce) {
    Mesh mesh("m");
    mesh.SetRotation(370, -365, 725);
    // At most one turn is taken off: 370 - 360 = 10 and -365 + 360 = -5, but 725 - 360 = 365 stays
    // above a full turn.
    ExpectVector(*mesh.rotation, 10, -5, 365);
    mesh.SetRotation(360, -360, 0);
    ExpectVector(*mesh.rotation, 360, -360, 0);
}

TEST(Mesh, ScaleAtOrBelowZeroBecomesATenth) {
    struct Case {
        float in, out;
    } cases[] = {{50, 50}, {0, 0.1f}, {-5, 0.1f}, {100, 100}};
    for (const Case& c : cases) {
        Mesh mesh("m");
        mesh.SetScale(c.in);
        EXPECT_FLOAT_EQ(mesh.scale, c.out) << c.in;
    }
}

TEST(Mesh, VertexNormalsAverageFacesOncePerFace) {
    // Two triangles folded along the edge 0-1: one in the XY plane (normal +Z), one
    // in the XZ plane (normal +Y, much larger). Shared vertices average the two
    // unit normals regardless of area; vertex 4 is used by no face.
    Mesh mesh("fold");
    SetGeometry(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 9}, {5, 5, 5}},
                {MakeFace(0, 1, 2), MakeFace(0, 3, 1)});
    mesh.ComputeNormals();
    ExpectVector(mesh.faceNormals[0], 0, 0, 1);
    ExpectVector(mesh.faceNormals[1], 0, 1, 0);
    // The unit normals (0, 0, 1) and (0, 1, 0) add up to (0, 1, 1) of length sqrt(2), so each part
    // becomes sqrt(0.5). Weighting by area would pull the result towards +Y.
    const float h = std::sqrt(0.5f);
    ExpectVector(mesh.vertexNormals[0], 0, h, h);
    ExpectVector(mesh.vertexNormals[1], 0, h, h);
    ExpectVector(mesh.vertexNormals[2], 0, 0, 1);
    ExpectVector(mesh.vertexNormals[3], 0, 1, 0);
    ExpectVector(mesh.vertexNormals[4], 1, 1, 1);
}

TEST(Mesh, DegenerateFacesGiveOnesNormals) {
    Mesh mesh("flat");
    // The first face has its points on one line and the second uses vertex 0 twice, so both cross
    // products are zero.
    SetGeometry(mesh, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {MakeFace(0, 1, 2), MakeFace(0, 0, 1)});
    mesh.ComputeNormals();
    ExpectVector(mesh.faceNormals[0], 1, 1, 1);
    ExpectVector(mesh.faceNormals[1], 1, 1, 1);
    // Sums of (1, 1, 1) have a length and are normalised, unlike the zero sum of an unused vertex.
    const float third = 1.0f / std::sqrt(3.0f);
    for (u32 i = 0; i < 3; ++i) {
        ExpectVector(mesh.vertexNormals[i], third, third, third);
    }
}

TEST(Mesh, ComputeNormalsTwiceAndOutOfRangeFaces) {
    Mesh mesh("bad");
    SetGeometry(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {MakeFace(0, 1, 2), MakeFace(0, 1, 7)});
    EXPECT_FALSE(mesh.FacesInRange());
    mesh.ComputeNormals();
    mesh.ComputeNormals(); // replaces the arrays without leaking
    ExpectVector(mesh.faceNormals[0], 0, 0, 1);
    ExpectVector(mesh.faceNormals[1], 1, 1, 1);
    // The face with index 7 must add nothing here; its (1, 1, 1) would tilt this normal.
    ExpectVector(mesh.vertexNormals[0], 0, 0, 1);
    mesh.faces[1].indexC = 2;
    EXPECT_TRUE(mesh.FacesInRange());
}

} // namespace
