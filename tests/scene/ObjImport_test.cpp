#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneReaderFixture.h"
#include "SvxBuilder.h"
#include "scene/ObjImport.h"
#include "scene/SceneWriter.h"

namespace {

const char* const kTwoObjects = R"(# a quad and a triangle
mtllib ignored.mtl
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 5 5 5
vt 0 0
vt 1 0
vt 1 1
vt 0 1
o Quad
usemtl whatever
f 1/1 2/2 3/3 4/4
g empty
o Tri
f -3 -2 -1
)";

std::vector<const Mesh*> InFileOrder(const Scene& scene) {
    std::vector<const Mesh*> meshes;
    for (const Mesh* m = scene.meshes; m != nullptr; m = m->next) {
        meshes.insert(meshes.begin(), m);
    }
    return meshes;
}

TEST(ObjImport, PolygonsAreFannedWithTheirOuterEdgesFlagged) {
    Scene scene;
    ObjImportError error;
    ASSERT_TRUE(ImportObj(kTwoObjects, "model", scene, error)) << error.message;
    std::vector<const Mesh*> meshes = InFileOrder(scene);
    ASSERT_EQ(meshes.size(), 2u); // the group without faces makes no mesh
    const Mesh& quad = *meshes[0];
    EXPECT_STREQ(quad.name, "Quad");
    ASSERT_EQ(quad.faceCount, 2u);
    struct Expected {
        u32 a, b, c;
        bool ab, bc, ca;
    } expected[] = {{0, 1, 2, true, true, false}, {0, 2, 3, false, true, true}};
    for (u32 i = 0; i < 2; ++i) {
        const Face& f = quad.faces[i];
        EXPECT_EQ(f.indexA, expected[i].a);
        EXPECT_EQ(f.indexB, expected[i].b);
        EXPECT_EQ(f.indexC, expected[i].c);
        EXPECT_EQ(f.edgeAB, expected[i].ab) << i;
        EXPECT_EQ(f.edgeBC, expected[i].bc) << i;
        EXPECT_EQ(f.edgeCA, expected[i].ca) << i;
        EXPECT_FLOAT_EQ(quad.faceNormals[i].z, 1.0f); // counter-clockwise stays front-facing
    }
    ASSERT_EQ(quad.mappingCount, 4u);
    EXPECT_EQ(quad.mappingCoords[2].u, 1.0f);
    EXPECT_EQ(quad.mappingCoords[2].v, 1.0f);

    const Mesh& tri = *meshes[1];
    EXPECT_STREQ(tri.name, "Tri");
    ASSERT_EQ(tri.vertexCount, 3u);     // only the vertices it uses
    EXPECT_EQ(tri.vertices[0].x, 1.0f); // -3 of 5 is vertex 3 (1, 1, 0)
    EXPECT_EQ(tri.vertices[2].z, 5.0f);
    EXPECT_EQ(tri.mappingCount, 0u);
    const Face& f = tri.faces[0];
    EXPECT_TRUE(f.edgeAB && f.edgeBC && f.edgeCA);
}

TEST(ObjImport, APositionWithTwoTextureCoordinatesBecomesTwoVertices) {
    Scene scene;
    ObjImportError error;
    ASSERT_TRUE(ImportObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0.5\n"
                          "f 1/1 2/2 3/1\nf 2/3 4/2 3/1\nf 1 2 4\n",
                          "split", scene, error))
        << error.message;
    const Mesh& mesh = *scene.meshes;
    EXPECT_STREQ(mesh.name, "split");
    // (1,1) (2,2) (3,1) (2,3) (4,2) (1,-) (2,-) (4,-): position 2 appears three times.
    ASSERT_EQ(mesh.vertexCount, 8u);
    ASSERT_EQ(mesh.mappingCount, 8u);
    EXPECT_EQ(mesh.faces[1].indexA, 3u);
    EXPECT_EQ(mesh.mappingCoords[3].u, 0.5f);
    EXPECT_EQ(mesh.mappingCoords[3].v, 0.0f);
    EXPECT_EQ(mesh.vertices[3].x, 1.0f);
    EXPECT_EQ(mesh.faces[2].indexA, 5u); // a corner without a coordinate is its own vertex
}

TEST(ObjImport, SeparateNormalsKeepHardEdges) {
    // Two triangles sharing the edge 1-2; with one normal index each the shared
    // positions become separate vertices, so the engine's normals do not blend.
    const char* text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvn 0 0 1\nvn 0 -1 0\n"
                       "f 1//1 2//1 3//1\nf 1//2 2//2 4//2\n";
    Scene scene;
    ObjImportError error;
    ASSERT_TRUE(ImportObj(text, "hard", scene, error)) << error.message;
    const Mesh& mesh = *scene.meshes;
    ASSERT_EQ(mesh.vertexCount, 6u);
    EXPECT_EQ(mesh.mappingCount, 0u);
    EXPECT_FLOAT_EQ(mesh.vertexNormals[0].z, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertexNormals[3].y, -1.0f);
}

TEST(ObjImport, BadInputIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", 3},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", 4},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n", 4},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", 4},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2 3\n", 4},
        {"v 0 0\n", 1},
        {"\nv 0 zero 0\n", 2},
        {"v 0 0 1e39\n", 1},
        {"v 0 0 nan\n", 1},
        {"vt\n", 1},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3x\n", 4},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//2\n", 5},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1/1 2 3\n", 4},
    };
    for (const Case& c : cases) {
        Scene scene;
        ObjImportError error;
        EXPECT_FALSE(ImportObj(c.text, "m", scene, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty());
        EXPECT_EQ(scene.meshes, nullptr);
    }
}

TEST_F(SceneReaderTest, ImportedMeshesReadBackInTheObjsCoordinates) {
    Scene imported;
    ObjImportError error;
    ASSERT_TRUE(ImportObj(kTwoObjects, "model", imported, error)) << error.message;
    SvxBuilder out;
    ASSERT_TRUE(WriteScene(out.file(), imported));
    ASSERT_TRUE(LoadBytes(out.Bytes(), "from-obj")) << (messages.empty() ? "" : messages[0]);
    const Vector3 quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<const Mesh*> meshes = InFileOrder(*scene);
    ASSERT_EQ(meshes.size(), 2u);
    const Mesh& mesh = *meshes[0];
    EXPECT_STREQ(mesh.name, "Quad");
    EXPECT_FLOAT_EQ(mesh.position->x, 0.5f); // centred on its centroid
    for (u32 i = 0; i < 4; ++i) {
        Vector3 world = mesh.vertices[i] + *mesh.position;
        EXPECT_FLOAT_EQ(world.x, quad[i].x);
        EXPECT_FLOAT_EQ(world.y, quad[i].y);
        EXPECT_FLOAT_EQ(world.z, quad[i].z);
    }
    EXPECT_FLOAT_EQ(mesh.faceNormals[0].z, 1.0f);
    EXPECT_EQ(mesh.mappingCount, 4u);
}

} // namespace
