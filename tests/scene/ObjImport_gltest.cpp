#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "scene/ObjImport.h"
#include "scene/SceneList.h"
#include "scene/SceneReader.h"
#include "scene/SceneRenderer.h"
#include "scene/SceneWriter.h"
#include "support/HeadlessGl.h"
#include "support/Png.h"

namespace {

// A cube standing on a flat square, as an editor would export them: +Y up,
// counter-clockwise front faces, quads.
// A cube standing on a flat square, as an editor would export them: +Y up,
// counter-clockwise front faces, quads, one normal per side (hard edges).
const char* const kCubeOnFloor = R"(o Floor
v -4 0 -4
v 4 0 -4
v 4 0 4
v -4 0 4
f 4 3 2 1
o Cube
v -1 0 -1
v 1 0 -1
v 1 2 -1
v -1 2 -1
v -1 0 1
v 1 0 1
v 1 2 1
v -1 2 1
vn 0 0 1
vn 0 0 -1
vn 1 0 0
vn -1 0 0
vn 0 1 0
vn 0 -1 0
f 9//1 10//1 11//1 12//1
f 6//2 5//2 8//2 7//2
f 10//3 6//3 7//3 11//3
f 5//4 9//4 12//4 8//4
f 12//5 11//5 7//5 8//5
f 5//6 6//6 10//6 9//6
)";

void FailOnMessage(const char* text, const char*, void*) {
    ADD_FAILURE() << text;
}

u32 At(const std::vector<u32>& rgba, int x, int y) { // y from the bottom
    return rgba[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
}

int Red(u32 pixel) {
    return pixel & 0xFF;
}
int Blue(u32 pixel) {
    return (pixel >> 16) & 0xFF;
}

TEST(ObjImportGl, ConvertedObjSceneRendersThroughTheFile) {
    HeadlessGl gl(640, 480);
    ASSERT_TRUE(gl.ok());

    // OBJ -> scene -> file, as vantor scene from-obj does it.
    Scene made;
    ObjImportError error;
    ASSERT_TRUE(ImportObj(kCubeOnFloor, "model", made, error)) << error.message;
    // No colours: a file's global info always brings an ambient colour, which
    // switches on light 0, and its white diffuse and specular from the viewer
    // would wash every face out. The part clears to its own colour instead.
    Light* light = new Light("Key");
    *light->position = Vector3(4, 6, 5);
    *light->color = Vector3(0.9f, 0.8f, 0.6f);
    made.AddLight(light);
    Camera* camera = new Camera("View");
    camera->frame->LookAt(Vector3(4, 4, 7), Vector3(0, 0.8f, 0), 0);
    camera->fov = 45;
    made.AddCamera(camera);
    std::FILE* file = std::fopen(TestOutputPath("cube-on-floor.svx").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteScene(file, made));
    std::fclose(file);

    // The show's road: load, add on success, set up, draw.
    SetMessageBoxSink(FailOnMessage, nullptr);
    Scene* scene = new Scene();
    SceneReader reader;
    bool loaded = reader.Load(TestOutputPath("cube-on-floor.svx").c_str(), &scene);
    SetMessageBoxSink(nullptr, nullptr);
    ASSERT_TRUE(loaded);
    SceneList list;
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    ASSERT_NE(renderer.camera, nullptr);
    EXPECT_STREQ(renderer.camera->name, "View");

    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(renderer.camera->fov, 640.0 / 480.0, renderer.camera->nearPlane,
                   renderer.camera->farPlane);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.1f, 0.1f, 0.3f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.Render(&list);
    glFinish();
    std::vector<u32> rgba = ReadFramebufferRgba(640, 480);
    WriteRgbPng(TestOutputPath("cube-on-floor.png"), rgba, 640, 480, true);

    // The sky is the clear colour; the cube stands in the middle on the floor, Y
    // up, and its hard edges survive: the side facing away from the light is
    // clearly darker than the front, with no blending across the edge.
    u32 sky = At(rgba, 5, 475);
    EXPECT_NEAR(Red(sky), 26, 2);
    EXPECT_NEAR(Blue(sky), 77, 2);
    u32 front = At(rgba, 280, 230);
    u32 side = At(rgba, 380, 230);
    u32 floorNearCamera = At(rgba, 320, 30);
    EXPECT_GT(Red(front), Red(sky) + 60);
    EXPECT_GT(Red(front), Red(side) + 20);
    EXPECT_GT(Red(floorNearCamera), Red(sky) + 60);
    EXPECT_GT(Red(floorNearCamera), Blue(floorNearCamera)); // lit in the light's warm colour
    EXPECT_EQ(At(rgba, 340, 420), sky);                     // above the cube
}

} // namespace
