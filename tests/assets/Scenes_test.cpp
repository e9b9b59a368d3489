// The show's scene files as the parts read them: through SceneReader, from build/data/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "parts/CubeChoreography.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Matrix4.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneReader.h"

namespace {

struct LoadedScene {
    Scene* scene = new Scene;
    bool loaded = false;
    explicit LoadedScene(const char* path) {
        SceneReader reader;
        loaded = reader.Load(path, &scene);
    }
    ~LoadedScene() { delete scene; }
};

template <typename T> int Count(const T* head) {
    int n = 0;
    for (; head != nullptr; head = head->next)
        ++n;
    return n;
}

// Where a world point lies in the camera's view: depth along the viewing axis and the
// tangents of its angles off the axis, sideways and up.
struct InView {
    double depth, across, up;
};

InView Project(const Camera& camera, double x, double y, double z) {
    const float* m = camera.frame->m;
    double dx = x - m[3], dy = y - m[7], dz = z - m[11];
    double fx = m[2], fy = m[6], fz = m[10];
    double depth = dx * fx + dy * fy + dz * fz;
    // The view's own side and up axes, as gluLookAt builds them from up (0, 1, 0).
    double sx = -fz, sz = fx, sl = std::sqrt(sx * sx + sz * sz);
    sx /= sl;
    sz /= sl;
    double ux = -sz * fy, uy = sz * fx - sx * fz, uz = sx * fy;
    return {depth, (dx * sx + dz * sz) / depth, (dx * ux + dy * uy + dz * uz) / depth};
}

const double kHalfFovTan = std::tan(22.5 * 3.14159265358979 / 180);

TEST(Scenes, BothLoadWithOneCameraAnOmniLightFirstAndASpotLight) {
    struct Case {
        const char* path;
        int minTriangles, maxTriangles;
    } cases[] = {
        {"data/dna.svx", 2000, 12000},
        {"data/cubo.svx", 2000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LoadedScene s(c.path);
        ASSERT_TRUE(s.loaded);
        ASSERT_NE(s.scene->meshes, nullptr);
        EXPECT_EQ(Count(s.scene->meshes), 1);
        const Mesh& mesh = *s.scene->meshes;
        EXPECT_GE(int(mesh.faceCount), c.minTriangles);
        EXPECT_LE(int(mesh.faceCount), c.maxTriangles);
        ASSERT_EQ(Count(s.scene->cameras), 1);
        EXPECT_FLOAT_EQ(s.scene->cameras->fov, 45.0f);
        ASSERT_NE(s.scene->ambient, nullptr);
        // The renderer's first slot draws a spot as an omni light, so the head of the
        // list (the last light in the file) must be the omni for the spot to keep its cone.
        int lights = Count(s.scene->lights), spots = 0;
        EXPECT_GE(lights, 2);
        EXPECT_LE(lights, 3);
        ASSERT_NE(s.scene->lights, nullptr);
        EXPECT_FALSE(s.scene->lights->spot);
        for (const Light* l = s.scene->lights; l != nullptr; l = l->next)
            if (l->spot) {
                ++spots;
                EXPECT_GT(l->cutoff, 0.0f);
                EXPECT_LE(l->cutoff, 90.0f);
            }
        EXPECT_GE(spots, 1);
    }
}

TEST(Scenes, DnaHelixMovedByThePartStandsInFrontOfTheCameraWithinTheFirstFarPlane) {
    LoadedScene s("data/dna.svx");
    ASSERT_TRUE(s.loaded);
    const Mesh& helix = *s.scene->meshes;
    const Camera& camera = *s.scene->cameras;
    double px = helix.position->x - 170, py = helix.position->y, pz = helix.position->z + 1100;
    // Every vertex, at any spin about the vertical axis, lies in front of the camera and
    // nearer than the far plane of the part's first frame (900).
    for (u32 i = 0; i < helix.vertexCount; ++i) {
        const Vector3& v = helix.vertices[i];
        double reach = std::sqrt(v.x * v.x + v.z * v.z);
        for (double angle = 0; angle < 6.3; angle += 0.5) {
            InView p = Project(camera, px + reach * std::cos(angle), py + v.y,
                               pz + reach * std::sin(angle));
            ASSERT_GT(p.depth, 1.0) << "vertex " << i;
            ASSERT_LT(p.depth, 900.0) << "vertex " << i;
        }
    }
    // The helix's axis is in view, standing in the right half of the picture.
    InView centre = Project(camera, px, py, pz);
    EXPECT_LT(std::fabs(centre.up), kHalfFovTan);
    EXPECT_GT(centre.across, 0.0);
    EXPECT_LT(centre.across, kHalfFovTan * 4 / 3);
    // The spin is about the mesh's own vertical axis: the helix's axis must be there,
    // or it would swing round instead of turning in place.
    double sumX = 0, sumZ = 0;
    for (u32 i = 0; i < helix.vertexCount; ++i) {
        sumX += helix.vertices[i].x;
        sumZ += helix.vertices[i].z;
    }
    EXPECT_NEAR(sumX / helix.vertexCount, 0.0, 1e-3);
    EXPECT_NEAR(sumZ / helix.vertexCount, 0.0, 1e-3);
}

// The x positions the cube part's choreography takes the object through at 60 frames
// per second, from the part's first frame to the end of the show.
void CubePathInX(double& least, double& most) {
    Mesh mesh("path");
    least = most = 0;
    for (int frame = 0;; ++frame) {
        float a = float(99.1 + frame / 60.0) - 99.0f;
        if (a > 62.0f)
            break;
        StepCubeChoreography(mesh, a);
        least = std::min(least, double(mesh.position->x));
        most = std::max(most, double(mesh.position->x));
    }
}

TEST(Scenes, CubeStaysInFrontOfTheCameraWithinTheFarPlaneOf300AlongItsPath) {
    LoadedScene s("data/cubo.svx");
    ASSERT_TRUE(s.loaded);
    const Mesh& cube = *s.scene->meshes;
    const Camera& camera = *s.scene->cameras;
    double px = cube.position->x + 25, py = cube.position->y + 250, pz = cube.position->z + 600;
    double least = 0, most = 0;
    CubePathInX(least, most);
    // The moves in x take the object nearer and farther; it turns only about its
    // vertical axis and moves in y, which keep its depth. So all of it must lie between
    // the near and far planes at both ends of its x path, whatever the turn.
    for (double dx : {least, most}) {
        for (u32 i = 0; i < cube.vertexCount; ++i) {
            const Vector3& v = cube.vertices[i];
            double reach = std::sqrt(v.x * v.x + v.z * v.z);
            for (double angle = 0; angle < 6.3; angle += 0.25) {
                InView p = Project(camera, px + dx + reach * std::cos(angle), py + v.y,
                                   pz + reach * std::sin(angle));
                ASSERT_GT(p.depth, 1.0) << "vertex " << i << " at dx " << dx;
                ASSERT_LT(p.depth, 300.0) << "vertex " << i << " at dx " << dx;
            }
        }
    }
}

} // namespace
