// The cube scene seen as the cube part shows it: loaded by the engine's reader, its first
// mesh moved by (+25, +250, +600) and then along the part's choreography at 60 frames per
// second, drawn unlit and environment-mapped through the file's own camera with the far
// plane at 300.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ShowView.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneList.h"
#include "scene/SceneReader.h"
#include "scene/SceneRenderer.h"
#include "support/HeadlessGl.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

using namespace showview;

constexpr int kMostOfACube = 5000;

// One frame's move of the part's choreography (a = seconds since 99 s), bounds strict.
void StepChoreography(Mesh& mesh, float a) {
    if (a < 33) {
        mesh.position->y -= a / 70;
    } else if (a > 33 && a < 33.1f) {
        mesh.position->x -= 2;
    } else if (a > 33.1f && a < 53) {
        mesh.SetRotation(0, -6 * a, 0);
        mesh.position->y += a / 100;
    } else if (a > 53 && a < 53.1f) {
        mesh.position->x += 15;
    } else if (a > 53.1f && a < 53.2f) {
        mesh.position->y -= 60;
    } else if (a > 53.2f) {
        mesh.position->x -= a / 150;
    }
}

TEST(CubeScene, TheObjectStaysInTheBandAlongTheWholeChoreography) {
    HeadlessGl gl(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(gl.ok());
    Scene* scene = new Scene;
    SceneReader reader;
    ASSERT_TRUE(reader.Load("data/cubo.svx", &scene));
    SceneList list;
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    glDisable(GL_LIGHTING); // the logo part leaves lighting off for this one
    Mesh& cube = *scene->meshes;
    cube.position->x += 25;
    cube.position->y += 250;
    cube.position->z += 600;
    Texture environment;
    environment.SetScript(GreyWhitePlasmaScript);
    environment.Generate();

    // Frames to look at, in seconds since 99 s: the start, the sinking, its lowest point,
    // the turning rise, its top, after the drop and the end of the show.
    const float looks[] = {0.1f, 8, 16, 24, 30, 33.05f, 37, 44, 50, 53.05f, 53.25f, 58, 61.9f};
    size_t next = 0;
    int frames = 0, framesWithTooLittle = 0;
    for (int frame = 0;; ++frame) {
        float a = float(99.1 + frame / 60.0) - 99.0f;
        if (a >= 62.0f)
            break;
        bool look = next < std::size(looks) && a >= looks[next];
        // Every tenth frame is drawn to see that some of the object is always in the band.
        if (look || frame % 10 == 0) {
            BeginFrame(environment, 300);
            glDisable(GL_LIGHTING);
            renderer.Render(&list);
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
        StepChoreography(cube, a);
    }
    EXPECT_EQ(framesWithTooLittle, 0) << "of " << frames << " frames checked";
    environment.DeleteName();
}

} // namespace
