/*
 * Feeds OBJ text to ImportObj and checks either the meshes it puts into the scene or the line and
 * message with which it refuses. The first tests cover how polygons become triangles and how
 * corners become vertices; the next cover malformed text and the limits on text size, line length,
 * memory and vertex count. ReadObjFile is tested on real files, since it has to judge a file
 * before reading it. The last test sends an imported scene through WriteScene and the reader
 * fixture to show that positions survive the trip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "SceneReaderFixture.h"
#include "SvxBuilder.h"
#include "scene/ObjImport.h"
#include "scene/SceneWriter.h"

namespace {

// Five positions are declared before the first face, so the relative corners -3 -2 -1 of Tri mean
// positions 3, 4 and 5. Position 3 is also used by Quad, and each mesh gets its own copy.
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

// The scene's list has the latest mesh at its head, so inserting each one at the front of the
// vector restores the order of the text. The pointers still belong to the scene and are valid only
// while it lives.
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
    // The quad is fanned from its first corner into (0, 1, 2) and (0, 2, 3). The diagonal 0-2 is
    // edge CA of the first triangle and AB of the second, and in both it is flagged false because
    // it is not an outline of the polygon.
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
    // A triangle needs no fan, so all of its edges are outer ones.
    EXPECT_TRUE(f.edgeAB && f.edgeBC && f.edgeCA);
}

TEST(ObjImport, APositionWithTwoTextureCoordinatesBecomesTwoVertices) {
    Scene scene;
    ObjImportError error;
    // The third coordinate gives u alone, and its v is taken as 0. The last face has no texture
    // indices at all, although the mesh has coordinates elsewhere.
    ASSERT_TRUE(ImportObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0.5\n"
                          "f 1/1 2/2 3/1\nf 2/3 4/2 3/1\nf 1 2 4\n",
                          "split", scene, error))
        << error.message;
    const Mesh& mesh = *scene.meshes;
    EXPECT_STREQ(mesh.name, "split");
    // (1,1) (2,2) (3,1) (2,3) (4,2) (1,-) (2,-) (4,-): position 2 appears three times.
    ASSERT_EQ(mesh.vertexCount, 8u);
    // The mapping array covers all vertices, including the three whose corners named no
    // coordinate.
    ASSERT_EQ(mesh.mappingCount, 8u);
    // Vertices are numbered in order of first use, so the pair (2,3), fourth in the list above,
    // has index 3.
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
    // No pair of position and normal index occurs twice, so two faces of three corners make six
    // vertices from four positions.
    ASSERT_EQ(mesh.vertexCount, 6u);
    EXPECT_EQ(mesh.mappingCount, 0u);
    EXPECT_FLOAT_EQ(mesh.vertexNormals[0].z, 1.0f);
    // Vertex 3 is the first corner of the second face, whose edges (1, 0, 0) and (0, 0, 1) have
    // the cross product (0, -1, 0). A shared vertex would hold a blend of both faces.
    EXPECT_FLOAT_EQ(mesh.vertexNormals[3].y, -1.0f);
}

TEST(ObjImport, BadInputIsRefusedWithItsLine) {
    // Lines count from 1 and blank lines count too. Position indices are valid from 1 to 3 and
    // from -1 to -3 when three positions exist, so 4, 0 and -4 are all refused. 1e39 is a proper
    // number but too large for a float.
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
        // A refusal must leave the scene as it was, without the meshes of earlier good lines.
        EXPECT_EQ(scene.meshes, nullptr);
    }
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    // Some texts run to several megabytes, so the space is reserved once instead of growing with
    // the pieces.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const std::string kThreeVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// Texts whose meshes would take far more memory than the text are refused after
// counting, before anything is made for them; so are texts and lines too long to be
// OBJ files.
struct BoundCase {
    const char* name;
    // A function rather than a string, so a text of up to 64 MiB exists only while its case runs.
    std::function<std::string()> text;
    // 0 where the refusal concerns the text as a whole and not one line.
    int line;
    const char* says;
};

// Each case has to trip its own limit and no earlier one. A fan line has 1 + 16000 * 4 = 64001
// bytes, just under the line limit; its 32000 corners make 31998 triangles, and 160 such lines
// make about 5.1 million, or 184 MB. The tiny meshes need about 100 MB from 2.4 MB of text.
const BoundCase kBoundCases[] = {
    {"line-too-long", [] { return kThreeVertices + "# " + std::string(70000, 'x') + "\n"; }, 4,
     "the line is longer than 65536 bytes"},
    // Two bytes a triangle: 36 bytes of faces and normals for every two of text.
    {"bare-fans", [] { return kThreeVertices + Repeat("f" + Repeat(" 1 2", 16000) + "\n", 160); },
     0, "the meshes would take up to"},
    // A mesh object of some 500 bytes for every 12 of text.
    {"tiny-meshes", [] { return kThreeVertices + Repeat("o a\nf 1 2 3\n", 200000); }, 0,
     "the meshes would take up to"},
    {"text-too-long", [] { return std::string(kMaxObjBytes + 1, '\n'); }, 0,
     "larger than the 64 MiB an OBJ may be"},
};

TEST(ObjImport, TextsBeyondTheBoundsAreRefused) {
    for (const BoundCase& c : kBoundCases) {
        Scene scene;
        ObjImportError error;
        EXPECT_FALSE(ImportObj(c.text(), "m", scene, error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.name << ": " << error.message;
        EXPECT_EQ(scene.meshes, nullptr) << c.name;
    }
}

TEST(ObjImport, LargeTextsWithinTheBoundImport) {
    // Half a million triangles, 18 MB of faces and normals: beyond the fixed allowance
    // only through the bytes of text that carry them.
    const std::string text = kThreeVertices + Repeat("f 1 2 3\n", 500000) + "o b\n" + "f" +
                             Repeat(" 1 2 3", 10000) + "\n";
    Scene scene;
    ObjImportError error;
    ASSERT_TRUE(ImportObj(text, "m", scene, error)) << error.message;
    std::vector<const Mesh*> meshes = InFileOrder(scene);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->faceCount, 500000u);
    // A polygon of 30000 corners makes two triangles fewer than it has corners. Its line has 60001
    // bytes, still within the line limit.
    EXPECT_EQ(meshes[1]->faceCount, 29998u);
    // The corners repeat the same three positions, so they share three vertices.
    EXPECT_EQ(meshes[1]->vertexCount, 3u);
}

TEST(ObjImport, AMeshBeyondWhatAFileIndexesIsRefusedAtItsFace) {
    std::string text;
    for (int i = 0; i < 65538; ++i) {
        text += "v " + std::to_string(i) + " 0 0\n";
    }
    // Each face uses three new vertices. The first 21845 faces use 65535 of them, and face 21846
    // asks for 65536, 65537 and 65538, the second of which is one too many.
    for (int i = 1; i + 2 <= 65538; i += 3) {
        text += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " +
                std::to_string(i + 2) + "\n";
    }
    Scene scene;
    ObjImportError error;
    EXPECT_FALSE(ImportObj(text, "big", scene, error));
    EXPECT_EQ(error.line, 65538 + 21846); // the face that needs vertex 65537
    EXPECT_EQ(error.message,
              "mesh 'big' needs more than the 65536 vertices a scene file can index");
    EXPECT_EQ(scene.meshes, nullptr);
}

TEST(ObjImport, FilesAreReadOnlyWhenRegularAndSmallEnough) {
    const std::string dir = std::string(BREVANTI_BINARY_DIR) + "/test-output";
    const std::string small = dir + "/small.obj";
    std::FILE* file = std::fopen(small.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(kThreeVertices.c_str(), file);
    std::fclose(file);
    std::string text;
    ObjImportError error;
    ASSERT_TRUE(ReadObjFile(small.c_str(), text, error)) << error.message;
    EXPECT_EQ(text, kThreeVertices);

    // A sparse file: its size is refused before a byte of it is read.
    const std::string large = dir + "/large.obj";
    file = std::fopen(large.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Extends the empty file to one byte over the limit without writing data. The message rounds
    // up, hence 65 MiB.
    ASSERT_EQ(ftruncate(fileno(file), static_cast<off_t>(kMaxObjBytes) + 1), 0);
    std::fclose(file);
    EXPECT_FALSE(ReadObjFile(large.c_str(), text, error));
    EXPECT_EQ(error.message, "is 65 MiB, larger than the 64 MiB an OBJ may be");
    // The text still held the small file from the call before, so a refused read must clear it.
    EXPECT_TRUE(text.empty());
    std::remove(large.c_str());

    // Reading this device would never reach an end, so its kind has to be checked before any read.
    EXPECT_FALSE(ReadObjFile("/dev/zero", text, error));
    EXPECT_EQ(error.message, "is a device, not a regular file");
}

TEST_F(SceneReaderTest, ImportedMeshesReadBackInTheObjsCoordinates) {
    Scene imported;
    ObjImportError error;
    ASSERT_TRUE(ImportObj(kTwoObjects, "model", imported, error)) << error.message;
    SvxBuilder out;
    ASSERT_TRUE(WriteScene(out.file(), imported));
    ASSERT_TRUE(LoadBytes(out.Bytes(), "from-obj")) << (messages.empty() ? "" : messages[0]);
    const Vector3 quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // This is the fixture's scene, loaded from the written bytes, not the imported one. Quad comes
    // first here because the writer keeps the order of the text, although the imported list has
    // Tri at its head.
    std::vector<const Mesh*> meshes = InFileOrder(*scene);
    ASSERT_EQ(meshes.size(), 2u);
    const Mesh& mesh = *meshes[0];
    EXPECT_STREQ(mesh.name, "Quad");
    EXPECT_FLOAT_EQ(mesh.position->x, 0.5f); // centred on its centroid
    for (u32 i = 0; i < 4; ++i) {
        // The reader stores vertices relative to their centroid, here (0.5, 0.5, 0), so the
        // position must be added to get the OBJ's coordinates back.
        Vector3 world = mesh.vertices[i] + *mesh.position;
        EXPECT_FLOAT_EQ(world.x, quad[i].x);
        EXPECT_FLOAT_EQ(world.y, quad[i].y);
        EXPECT_FLOAT_EQ(world.z, quad[i].z);
    }
    EXPECT_FLOAT_EQ(mesh.faceNormals[0].z, 1.0f);
    EXPECT_EQ(mesh.mappingCount, 4u);
}

} // namespace
