/*
 * Checks WriteScene in two ways: by reading its output back through the fixture's loader, and by
 * comparing it byte for byte with files laid out by hand with SvxBuilder. MakeScene supplies the
 * scene for the round trip, and the Expect helpers compare it with what LoadBytes left in the
 * fixture's scene and messages. A scene therefore has to be written, then loaded, before those two
 * are looked at. Smaller tests cover colour rounding, an empty scene and a face index that does
 * not fit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "SceneReaderFixture.h"
#include "SvxBuilder.h"
#include "scene/SceneWriter.h"

namespace {

// Allows a small absolute difference because positions and colours pass through sums and byte
// conversion on the way to the file and back.
void ExpectVector(const Vector3& v, const Vector3& w) {
    EXPECT_NEAR(v.x, w.x, 1e-6f);
    EXPECT_NEAR(v.y, w.y, 1e-6f);
    EXPECT_NEAR(v.z, w.z, 1e-6f);
}

// Returns a mesh the caller must hand to a scene.
Mesh* MakeMesh(const char* name, float offset, bool mapped) {
    Mesh* mesh = new Mesh(name);
    // These vertices average to zero on each axis, and so do the midpoints of their extents. The
    // file stores world coordinates with no separate position, so the position can only come back
    // if it can be derived from the vertices.
    const Vector3 vertices[] = {{1, 0, 0}, {-1, 0, 0}, {0, 2, -2}, {0, -2, 2}};
    mesh->vertexCount = 4;
    mesh->vertices = new Vector3[4];
    for (int i = 0; i < 4; ++i) {
        mesh->vertices[i] = vertices[i];
    }
    mesh->faceCount = 2;
    mesh->faces = new Face[2];
    mesh->faces[0].indexA = 0;
    mesh->faces[0].indexB = 2;
    mesh->faces[0].indexC = 3;
    // Across the two faces each edge flag is set once, so a dropped flag shows up.
    mesh->faces[0].edgeAB = true;
    mesh->faces[1].indexA = 1;
    mesh->faces[1].indexB = 3;
    mesh->faces[1].indexC = 2;
    mesh->faces[1].edgeBC = true;
    mesh->faces[1].edgeCA = true;
    if (mapped) {
        mesh->mappingCount = 3;
        mesh->mappingCoords = new MappingCoord[3];
        mesh->mappingCoords[1] = {0.5f, 0.25f};
        mesh->mappingCoords[2] = {1.0f, -3.0f};
    }
    mesh->SetPosition(3 + offset, 4, -5);
    // Has to follow the vertices and faces. ExpectSameMesh reads both normal arrays, so the
    // written mesh needs them as well.
    mesh->ComputeNormals();
    return mesh;
}

// The caller deletes the result.
Scene* MakeScene() {
    Scene* scene = new Scene();
    // Colours are stored as bytes, so each component is a whole number of 255ths: 51 / 255 comes
    // back as 0.2 with no loss.
    scene->ambient = new Vector3(51 / 255.0f, 0, 1);
    scene->background = new Vector3(0, 128 / 255.0f, 7 / 255.0f);
    scene->AddMesh(MakeMesh("first", 0, true));
    scene->AddMesh(MakeMesh("second", 10, false));
    Light* omni = new Light("omni");
    *omni->position = Vector3(1, 2, 3);
    *omni->color = Vector3(1, 1, 0);
    scene->AddLight(omni);
    Light* spot = new Light("spot");
    *spot->position = Vector3(0, 10, 0);
    *spot->color = Vector3(0, 0, 1);
    spot->spot = true;
    spot->cutoff = 35.0f;
    // Unit length (0.36 + 0.64 = 1). The file holds a point to aim at, here position plus
    // direction, so the direction must be recovered from two points.
    spot->direction = new Vector3(0, -0.6f, 0.8f);
    scene->AddLight(spot);
    Camera* a = new Camera("a");
    a->frame->LookAt(Vector3(0, 5, 50), Vector3(0, 0, 0), 0.3f);
    a->fov = 60;
    a->nearPlane = 2;
    a->farPlane = 800;
    scene->AddCamera(a);
    // Left at its defaults, so an untouched camera is round-tripped too.
    scene->AddCamera(new Camera("b"));
    return scene;
}

void ExpectSameMesh(const Mesh& read, const Mesh& written) {
    EXPECT_STREQ(read.name, written.name);
    ExpectVector(*read.position, *written.position);
    // The counts are asserted because the loops index both arrays. A failure leaves only this
    // helper, and the caller goes on to the next mesh.
    ASSERT_EQ(read.vertexCount, written.vertexCount);
    for (u32 i = 0; i < read.vertexCount; ++i) {
        ExpectVector(read.vertices[i], written.vertices[i]);
        ExpectVector(read.vertexNormals[i], written.vertexNormals[i]);
    }
    ASSERT_EQ(read.faceCount, written.faceCount);
    for (u32 i = 0; i < read.faceCount; ++i) {
        const Face& r = read.faces[i];
        const Face& w = written.faces[i];
        EXPECT_EQ(r.indexA, w.indexA);
        EXPECT_EQ(r.indexB, w.indexB);
        EXPECT_EQ(r.indexC, w.indexC);
        EXPECT_EQ(r.edgeAB, w.edgeAB);
        EXPECT_EQ(r.edgeBC, w.edgeBC);
        EXPECT_EQ(r.edgeCA, w.edgeCA);
        ExpectVector(read.faceNormals[i], written.faceNormals[i]);
    }
    ASSERT_EQ(read.mappingCount, written.mappingCount);
    for (u32 i = 0; i < read.mappingCount; ++i) {
        EXPECT_EQ(read.mappingCoords[i].u, written.mappingCoords[i].u);
        EXPECT_EQ(read.mappingCoords[i].v, written.mappingCoords[i].v);
    }
}

TEST_F(SceneReaderTest, WrittenSceneReadsBackTheSame) {
    Scene* written = MakeScene();
    SvxBuilder out;
    ASSERT_TRUE(WriteScene(out.file(), *written));
    ASSERT_TRUE(LoadBytes(out.Bytes(), "round-trip"));
    EXPECT_TRUE(messages.empty());

    ExpectVector(*scene->ambient, *written->ambient);
    ExpectVector(*scene->background, *written->background);
    const Mesh* w = written->meshes;
    const Mesh* r = scene->meshes;
    for (; w != nullptr && r != nullptr; w = w->next, r = r->next) {
        ExpectSameMesh(*r, *w);
    }
    EXPECT_EQ(w, r); // both lists ended together

    // A fixed count, since the paired walk below would also pass if both lists were empty.
    EXPECT_EQ(scene->lightCount, 2);
    const Light* wl = written->lights;
    const Light* rl = scene->lights;
    for (; wl != nullptr && rl != nullptr; wl = wl->next, rl = rl->next) {
        EXPECT_STREQ(rl->name, wl->name);
        ExpectVector(*rl->position, *wl->position);
        ExpectVector(*rl->color, *wl->color);
        EXPECT_EQ(rl->spot, wl->spot);
        // MakeScene gives a direction to the spot only, so the omni light's must not be
        // dereferenced.
        if (wl->spot) {
            EXPECT_EQ(rl->cutoff, wl->cutoff);
            ExpectVector(*rl->direction, *wl->direction);
        }
    }
    EXPECT_EQ(wl, rl);

    const Camera* wc = written->cameras;
    const Camera* rc = scene->cameras;
    for (; wc != nullptr && rc != nullptr; wc = wc->next, rc = rc->next) {
        EXPECT_STREQ(rc->name, wc->name);
        EXPECT_EQ(rc->fov, wc->fov);
        EXPECT_EQ(rc->nearPlane, wc->nearPlane);
        EXPECT_EQ(rc->farPlane, wc->farPlane);
        // The file carries 12 of these 16 floats; m[12] to m[15] have to be restored on reading.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(rc->frame->m[i], wc->frame->m[i]) << i;
        }
    }
    EXPECT_EQ(wc, rc);
    delete written;
}

// The options against the file written out by hand: the order of the chunks, where a spot
// aims and what fills the three floats after a camera's frame.
TEST_F(SceneReaderTest, WriteOptionsLayTheFileOutAsAsked) {
    Scene scene;
    scene.ambient = new Vector3(0.2f, 0.4f, 0.6f);
    Mesh* mesh = new Mesh("tri");
    mesh->vertexCount = 3;
    mesh->vertices = new Vector3[3]{{1, 2, 3}, {4, 5, 6}, {7, 8, -9}};
    mesh->faceCount = 1;
    mesh->faces = new Face[1];
    mesh->faces[0] = {.indexA = 0, .indexB = 1, .indexC = 2, .edgeAB = true};
    mesh->SetPosition(10, 20, 30);
    scene.AddMesh(mesh);
    Light* omni = new Light("omni");
    *omni->position = Vector3(1, 2, 3);
    *omni->color = Vector3(1, 1, 1);
    scene.AddLight(omni);
    Light* spot = new Light("spot");
    *spot->position = Vector3(0, 10, 0);
    *spot->color = Vector3(0, 0, 1);
    spot->spot = true;
    spot->direction = new Vector3(0, -0.6f, 0.8f);
    spot->cutoff = 30;
    scene.AddLight(spot);
    Camera* camera = new Camera("eye");
    camera->frame->LookAt(Vector3(0, 5, 50), Vector3(0, 0, 0), 0.3f);
    camera->fov = 45;
    camera->nearPlane = 2;
    camera->farPlane = 800;
    scene.AddCamera(camera);

    struct Case {
        const char* name;
        bool meshesLast, targets;
    } cases[] = {{"defaults", false, false}, {"meshes last, given targets", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneWriteOptions options;
        options.meshesLast = c.meshesLast;
        if (c.targets) {
            // Targets are keyed by the address of the light or camera, so they apply only to this
            // very scene object.
            options.spotTargets[spot] = Vector3(3, -5, 7);
            options.cameraTargets[camera] = Vector3(1, 2, -3);
        }
        SvxBuilder written;
        ASSERT_TRUE(WriteScene(written.file(), scene, options));

        SvxBuilder expected;
        // No background was set, yet its colour is still written, as black.
        expected.Header().Begin(0x0001).Color(0.2f, 0.4f, 0.6f).Color(0, 0, 0).End();
        auto meshChunk = [&] {
            expected.Begin(0x0011).Name("tri").Begin(0x0111).U32(3);
            // World coordinates (vertex + position) in the file's axes: (-x, z, y).
            expected.Vec3(-11, 33, 22).Vec3(-14, 36, 25).Vec3(-17, 21, 28).End();
            // The first End closes the face chunk, the second the whole mesh. The flag byte 1
            // stands for edge AB alone.
            expected.Begin(0x0211).U32(1).U16(0).U16(1).U16(2).U8(1).End().End();
        };
        if (!c.meshesLast) {
            meshChunk();
        }
        expected.Begin(0x0041).Name("omni").Vec3(1, 2, 3).Color(1, 1, 1);
        expected.Begin(0x0141).End().End();
        // Without a given target the aim is position plus direction, (0, 9.4, 0.8). The sum is
        // left in float arithmetic because the result is compared bit for bit.
        Vector3 aim = c.targets ? Vector3(3, -5, 7) : Vector3(0, 10 - 0.6f, 0.8f);
        expected.Begin(0x0041).Name("spot").Vec3(0, 10, 0).Color(0, 0, 1);
        // The aim goes out as x, z, y, so (3, -5, 7) becomes 3, 7, -5, while the position above is
        // passed in x, y, z order.
        expected.Begin(0x0241).F32(aim.x).F32(aim.z).F32(aim.y).F32(30).End().End();
        expected.Begin(0x0051).Name("eye");
        const float* m = camera->frame->m;
        for (int column = 0; column < 4; ++column) {
            // Takes the matrix a column at a time from its first three rows: m[0], m[4], m[8],
            // then m[1], m[5], m[9] and so on.
            expected.Vec3(m[column], m[4 + column], m[8 + column]);
        }
        Vector3 look = c.targets ? Vector3(1, 2, -3) : Vector3();
        expected.Vec3(look.x, look.y, look.z).F32(45).F32(2).F32(800).End();
        if (c.meshesLast) {
            meshChunk();
        }
        std::vector<u8> bytes = written.Bytes();
        EXPECT_EQ(bytes, expected.Bytes());
        // Matching bytes only prove agreement with the hand-made layout; the loader must accept
        // both chunk orders too.
        EXPECT_TRUE(LoadBytes(bytes));
        EXPECT_TRUE(messages.empty());
    }
}

// The way back to a byte must round: a float slightly under b / 255 would turn into b - 1 if it
// were cut off.
TEST_F(SceneReaderTest, EveryColourByteSurvivesReadAndWrite) {
    for (int b = 0; b < 256; ++b) {
        SvxBuilder in;
        in.U8(static_cast<u8>(b)).U8(0).U8(0);
        std::vector<u8> bytes = in.Bytes();
        std::FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, 3, file);
        // A stream needs repositioning between writing and reading, and the read must start at the
        // first byte.
        std::rewind(file);
        float r, g, bl;
        ReadColor(file, r, g, bl);
        std::fclose(file);
        SvxBuilder out;
        out.Color(r, g, bl);
        EXPECT_EQ(out.Bytes()[0], b);
    }
}

TEST_F(SceneReaderTest, EmptySceneStillMakesALoadableFile) {
    Scene empty;
    SvxBuilder out;
    ASSERT_TRUE(WriteScene(out.file(), empty));
    EXPECT_TRUE(LoadBytes(out.Bytes()));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SceneReaderTest, FaceIndexPast16BitsIsRefused) {
    Scene written;
    Mesh* mesh = MakeMesh("big", 0, false);
    // Changed only after MakeMesh has computed the normals, which need valid indices. Indices take
    // 16 bits in the file, so 70000 would wrap to 4464 if it were written.
    mesh->faces[1].indexB = 70000;
    written.AddMesh(mesh);
    SvxBuilder out;
    EXPECT_FALSE(WriteScene(out.file(), written));
}

} // namespace
