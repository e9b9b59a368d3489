#include "scene/SceneRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "gl/Gl.h"
#include "gl/StateKeeper.h"
#include "scene/Camera.h"
#include "scene/Material.h"
#include "scene/Mesh.h"
#include "scene/SceneList.h"
#include "scene/SceneReader.h"
#include "support/HeadlessGl.h"
#include "support/Png.h"
#include "support/Vantor.h"

namespace {

// 200 x 200 pixels over an orthographic view of 20 x 20 units: 10 pixels a unit,
// the view axis through the centre of the frame.
constexpr int kSize = 200;
constexpr float kPixelsPerUnit = 10.0f;

Material* MakeMaterial(float r, float g, float b) {
    Material* material = new Material;
    material->diffuse = new Vector3(r, g, b);
    material->specular = new Vector3(0, 0, 0);
    material->shininess = 0.0f;
    return material;
}

// Appends a w x h rectangle in the plane z = 0, centred on (cx, cy), facing +Z,
// as two triangles with every edge drawn in the line modes.
void AddRect(std::vector<Vector3>& vertices, std::vector<Face>& faces, float cx, float cy, float w,
             float h, Material* material = nullptr) {
    const u32 base = u32(vertices.size());
    vertices.push_back({cx - w / 2, cy - h / 2, 0});
    vertices.push_back({cx + w / 2, cy - h / 2, 0});
    vertices.push_back({cx + w / 2, cy + h / 2, 0});
    vertices.push_back({cx - w / 2, cy + h / 2, 0});
    for (const u32 c : {2u, 3u}) {
        Face face;
        face.indexA = base;
        face.indexB = base + c - 1;
        face.indexC = base + c;
        face.edgeAB = face.edgeBC = face.edgeCA = true;
        face.material = material;
        faces.push_back(face);
    }
}

Mesh* MakeMesh(const std::vector<Vector3>& vertices, const std::vector<Face>& faces) {
    Mesh* mesh = new Mesh("Rect");
    mesh->vertexCount = u32(vertices.size());
    mesh->vertices = new Vector3[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), mesh->vertices);
    mesh->faceCount = u32(faces.size());
    mesh->faces = new Face[faces.size()];
    std::copy(faces.begin(), faces.end(), mesh->faces);
    mesh->ComputeNormals();
    return mesh;
}

Mesh* MakeRectMesh(float w, float h) {
    std::vector<Vector3> vertices;
    std::vector<Face> faces;
    AddRect(vertices, faces, 0, 0, w, h);
    return MakeMesh(vertices, faces);
}

// A scene lit by a white ambient colour alone: light 0 then also gives its default
// white diffuse light along the view axis, so surfaces facing the camera show bright.
Scene* MakeLitScene(Mesh* mesh) {
    Scene* scene = new Scene;
    scene->ambient = new Vector3(1, 1, 1);
    scene->background = new Vector3(0, 0, 0);
    if (mesh != nullptr) {
        scene->AddMesh(mesh);
    }
    return scene;
}

Light* MakeLight(const char* name, bool spot, bool enabled = true) {
    Light* light = new Light(name);
    *light->position = Vector3(1, 2, 3);
    *light->color = Vector3(0.5f, 0.25f, 1.0f);
    light->enabled = enabled;
    light->spot = spot;
    if (spot) {
        light->cutoff = 30.0f;
        light->direction = new Vector3(0, 0, -1);
    }
    return light;
}

// A half cylinder about the y axis, its round side towards +Z, in flat strips that
// share the vertices of their edges: the vertex normals point along the radius, the
// face normals across each strip.
Mesh* MakeHalfCylinder(float radius, float height, int strips) {
    std::vector<Vector3> vertices;
    std::vector<Face> faces;
    for (int k = 0; k <= strips; ++k) {
        const double a = M_PI * (double(k) / strips - 0.5);
        const float x = float(radius * std::sin(a)), z = float(radius * std::cos(a));
        vertices.push_back({x, -height / 2, z});
        vertices.push_back({x, height / 2, z});
    }
    for (u32 k = 0; k < u32(strips); ++k) {
        const u32 bottom = 2 * k, top = 2 * k + 1, nextBottom = 2 * k + 2, nextTop = 2 * k + 3;
        Face lower, upper;
        lower.indexA = bottom;
        lower.indexB = nextBottom;
        lower.indexC = nextTop;
        upper.indexA = bottom;
        upper.indexB = nextTop;
        upper.indexC = top;
        faces.push_back(lower);
        faces.push_back(upper);
    }
    return MakeMesh(vertices, faces);
}

// A size x size square in the plane z = 0 facing +Z, in cells x cells squares:
// lighting is worked out at the vertices, so a spot's cone needs them close.
Mesh* MakeGrid(float size, int cells) {
    std::vector<Vector3> vertices;
    std::vector<Face> faces;
    const float step = size / float(cells);
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            AddRect(vertices, faces, -size / 2 + (float(column) + 0.5f) * step,
                    -size / 2 + (float(row) + 0.5f) * step, step, step);
        }
    }
    return MakeMesh(vertices, faces);
}

Light* MakeOmni(const char* name, Vector3 position, Vector3 color) {
    Light* light = new Light(name);
    *light->position = position;
    *light->color = color;
    return light;
}

Vector3 Unit(Vector3 v) {
    v.Normalize();
    return v;
}

struct Rgb {
    int r, g, b;
};

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 10, -10, 10, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    std::vector<u32> DrawFrame(SceneRenderer& renderer, SceneList& list) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.Render(&list);
        return ReadFramebufferRgba(kSize, kSize);
    }

    static Rgb At(const std::vector<u32>& frame, int x, int y) {
        const u32 p = frame[std::size_t(y) * kSize + x];
        return {int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)};
    }

    static bool Lit(u32 pixel) { return (pixel & 0xF0F0F0u) != 0; }

    struct Box {
        int left = kSize, right = -1, bottom = kSize, top = -1;
        int Width() const { return right < left ? 0 : right - left + 1; }
        int Height() const { return top < bottom ? 0 : top - bottom + 1; }
        float CentreX() const { return (left + right + 1) / 2.0f; }
        float CentreY() const { return (bottom + top + 1) / 2.0f; }
    };

    static Box Drawn(const std::vector<u32>& frame) {
        Box box;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (Lit(frame[std::size_t(y) * kSize + x])) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
            }
        }
        return box;
    }

    static std::vector<float> Modelview() {
        std::vector<float> m(16);
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    }

    static void ExpectMatrixNear(const std::vector<float>& actual,
                                 const std::vector<float>& expected, float tolerance) {
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
        }
    }

    HeadlessGl gl{kSize, kSize};
};

const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(SceneRendererTest, StartsShadedWithSmoothNormalsAndLighting) {
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    SceneRenderer renderer;
    EXPECT_EQ(renderer.GetRenderMode(), 0x1102u);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH);
    EXPECT_STREQ(renderer.defaultMaterial->name, "Default Material");
    EXPECT_FALSE(renderer.defaultMaterial->textured);
    EXPECT_EQ(renderer.defaultMaterial->shininess, 0.5f);
    EXPECT_EQ(renderer.camera, nullptr);
}

TEST_F(SceneRendererTest, RenderModeChangesCarryTheirState) {
    struct Step {
        u32 mode;
        u32 word;
        bool lineSmooth, blend, texture, lighting;
        GLint lineHint;
    };
    struct Sequence {
        const char* what;
        std::vector<Step> steps;
    };
    const Sequence sequences[] = {
        {"smooth lines, then shaded: the 0x10 flag stays in the word",
         {{0x11, 0x1111, true, true, false, true, GL_NICEST},
          {2, 0x1112, false, false, false, true, GL_FASTEST}}},
        {"lighting toggles off and on",
         {{0x1000, 0x0102, false, false, false, false, GL_DONT_CARE},
          {0x1000, 0x1102, false, false, false, true, GL_DONT_CARE}}},
        {"textured and back",
         {{4, 0x1104, false, false, true, true, GL_DONT_CARE},
          {2, 0x1102, false, false, false, true, GL_DONT_CARE}}},
        {"plain lines",
         {{1, 0x1101, false, false, false, true, GL_FASTEST},
          {0x1101, 0x1101, false, false, false, true, GL_FASTEST}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        SceneRenderer renderer;
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.mode);
            renderer.SetRenderMode(step.mode);
            EXPECT_EQ(renderer.GetRenderMode(), step.word);
            EXPECT_EQ(bool(glIsEnabled(GL_LINE_SMOOTH)), step.lineSmooth);
            EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), step.blend);
            EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_2D)), step.texture);
            EXPECT_EQ(bool(glIsEnabled(GL_LIGHTING)), step.lighting);
            GLint hint = 0;
            glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
            EXPECT_EQ(hint, step.lineHint);
        }
        glDisable(GL_TEXTURE_2D);
    }
}

TEST_F(SceneRendererTest, SetupPreparesDepthCullingAndClearColour) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SceneList list;
    Scene* scene = MakeLitScene(nullptr);
    *scene->background = Vector3(0.25f, 0.5f, 1.0f);
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    GLint depthFunc = 0, cull = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(cull, GL_BACK);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[1], 0.5f);
    EXPECT_FLOAT_EQ(clear[2], 1.0f);
    EXPECT_FLOAT_EQ(clear[3], 0.5f);
    GLfloat ambient[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[0], 1.0f);
    EXPECT_FLOAT_EQ(ambient[3], 1.0f);
}

TEST_F(SceneRendererTest, RenderBeforeSetupDrawsNothing) {
    SceneList list;
    list.AddScene(MakeLitScene(MakeRectMesh(4, 4)));
    SceneRenderer renderer;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -20);
    const std::vector<float> before = Modelview();
    glClearColor(0, 0, 0, 1);
    const Box box = Drawn(DrawFrame(renderer, list));
    EXPECT_EQ(box.Width(), 0);
    ExpectMatrixNear(Modelview(), before, 0.0f); // no view was loaded either
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneRendererTest, ASceneWithoutCamerasIsSeenThroughTheFreeCamera) {
    SceneList list;
    Mesh* mesh = MakeRectMesh(4, 2);
    mesh->SetPosition(3, -2, -20);
    list.AddScene(MakeLitScene(mesh));
    SceneRenderer renderer;
    renderer.Setup(&list);
    ASSERT_NE(renderer.freeCamera, nullptr);
    EXPECT_EQ(renderer.camera, renderer.freeCamera);
    EXPECT_STREQ(renderer.camera->name, "FreeCamera");

    const auto frame = DrawFrame(renderer, list);
    // Eye at the origin looking along -Z with Y up: the view is the identity, so the
    // mesh shows at its own x and y, the right way round.
    ExpectMatrixNear(Modelview(), kIdentity, 1e-5f);
    const Box box = Drawn(frame);
    EXPECT_EQ(box.Width(), 40);
    EXPECT_EQ(box.Height(), 20);
    EXPECT_FLOAT_EQ(box.CentreX(), 100 + 3 * kPixelsPerUnit);
    EXPECT_FLOAT_EQ(box.CentreY(), 100 - 2 * kPixelsPerUnit);
}

TEST_F(SceneRendererTest, TheLastSceneWithCamerasGivesTheActiveCamera) {
    auto sceneWithCameras = [](std::vector<const char*> names) {
        Scene* scene = new Scene;
        for (const char* name : names) {
            scene->AddCamera(new Camera(name));
        }
        return scene;
    };
    struct Case {
        std::vector<std::vector<const char*>> scenes;
        const char* active;
    };
    const Case cases[] = {
        {{{"A"}}, "A"},
        {{{"A", "B"}}, "B"}, // the head of the list: the camera added last
        {{{"A"}, {"B", "C"}}, "C"},
        {{{"A"}, {}}, "A"},
        {{{}, {"B"}, {}}, "B"},
        {{{}, {}}, "FreeCamera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        SceneList list;
        for (const auto& names : c.scenes) {
            list.AddScene(sceneWithCameras(names));
        }
        SceneRenderer renderer;
        renderer.Setup(&list);
        ASSERT_NE(renderer.camera, nullptr);
        EXPECT_STREQ(renderer.camera->name, c.active);
    }
}

TEST_F(SceneRendererTest, TheActiveCameraGivesTheView) {
    SceneList list;
    Scene* scene = MakeLitScene(MakeRectMesh(4, 4));
    Camera* camera = new Camera("Cam");
    camera->frame->LookAt(Vector3(0, 0, 30), Vector3(0, 0, 0), 0.0f);
    scene->AddCamera(camera);
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    const Box box = Drawn(DrawFrame(renderer, list));
    std::vector<float> view = kIdentity;
    view[14] = -30; // column-major: the translation of the eye at z = 30
    ExpectMatrixNear(Modelview(), view, 1e-5f);
    EXPECT_EQ(box.Width(), 40);
    EXPECT_FLOAT_EQ(box.CentreX(), 100);
}

TEST_F(SceneRendererTest, ScaleAbove0AndNot100SizesTheMesh) {
    struct Case {
        float scale;
        int width;
    };
    const Case cases[] = {{100, 40}, {0, 40}, {-5, 40}, {50, 20}, {200, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SceneList list;
        Mesh* mesh = MakeRectMesh(4, 4);
        mesh->SetPosition(0, 0, -20);
        mesh->scale = c.scale;
        list.AddScene(MakeLitScene(mesh));
        SceneRenderer renderer;
        renderer.Setup(&list);
        const Box box = Drawn(DrawFrame(renderer, list));
        EXPECT_EQ(box.Width(), c.width);
        EXPECT_EQ(box.Height(), c.width);
        ExpectMatrixNear(Modelview(), kIdentity, 1e-5f); // the scale was undone
    }
}

TEST_F(SceneRendererTest, RotationTurnsTheMeshAndIsUndoneAfterIt) {
    struct Case {
        Vector3 rotation;
        int width, height;
    };
    // A 4 x 2 rectangle seen along the view axis, 10 pixels a unit.
    const Case cases[] = {
        {{0, 0, 0}, 40, 20},  {{0, 60, 0}, 20, 20},  {{60, 0, 0}, 40, 10},
        {{0, 0, 90}, 20, 40}, {{0, -60, 0}, 20, 20}, {{0, 420, 0}, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation.x) + " " + std::to_string(c.rotation.y) + " " +
                     std::to_string(c.rotation.z));
        SceneList list;
        Mesh* mesh = MakeRectMesh(4, 2);
        mesh->SetPosition(-2, 1, -20);
        *mesh->rotation = c.rotation;
        mesh->scale = 100;
        list.AddScene(MakeLitScene(mesh));
        SceneRenderer renderer;
        renderer.Setup(&list);
        const Box box = Drawn(DrawFrame(renderer, list));
        EXPECT_NEAR(box.Width(), c.width, 1);
        EXPECT_NEAR(box.Height(), c.height, 1);
        EXPECT_NEAR(box.CentreX(), 100 - 2 * kPixelsPerUnit, 0.5f); // turned about its position
        EXPECT_NEAR(box.CentreY(), 100 + 1 * kPixelsPerUnit, 0.5f);
        ExpectMatrixNear(Modelview(), kIdentity, 1e-5f);
    }
}

TEST_F(SceneRendererTest, AllThreeRotationsAndAScaleAreUndoneInReverseOrder) {
    SceneList list;
    Scene* scene = MakeLitScene(nullptr);
    // Two meshes: the second is drawn after the first one's transform was undone, so
    // any leftover would move it.
    Mesh* turned = MakeRectMesh(2, 2);
    turned->SetPosition(-5, 0, -20);
    turned->SetRotation(20, 35, 50);
    turned->scale = 70;
    Mesh* plain = MakeRectMesh(2, 2);
    plain->SetPosition(5, 0, -20);
    scene->AddMesh(plain);
    scene->AddMesh(turned); // drawn first: the head of the list
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    const auto frame = DrawFrame(renderer, list);
    ExpectMatrixNear(Modelview(), kIdentity, 1e-5f);
    // The plain square covers x 140..159, y 90..109 exactly.
    int plainPixels = 0;
    for (int y = 80; y < 120; ++y) {
        for (int x = 130; x < 170; ++x) {
            plainPixels += Lit(frame[std::size_t(y) * kSize + x]) ? 1 : 0;
        }
    }
    EXPECT_EQ(plainPixels, 400);
    EXPECT_TRUE(Lit(frame[std::size_t(100) * kSize + 150]));
    EXPECT_TRUE(Lit(frame[std::size_t(100) * kSize + 50]));
}

TEST_F(SceneRendererTest, LightsTakeSlotsFromOneAndASpotInTheFirstShinesAllRound) {
    SceneList list;
    Scene* scene = MakeLitScene(MakeRectMesh(2, 2));
    // Added last is walked first: the spots land in slots 0 and 1, the omni in 2,
    // the disabled light in 3.
    scene->AddLight(MakeLight("off", false, false));
    scene->AddLight(MakeLight("omni", false));
    scene->AddLight(MakeLight("second spot", true));
    scene->AddLight(MakeLight("first spot", true));
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    EXPECT_EQ(renderer.maxLights, maxLights - 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    std::vector<std::string> slots(4);
    for (Light* light = scene->lights; light != nullptr; light = light->next) {
        ASSERT_LT(light->slot, 4);
        slots[light->slot] = light->name;
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"first spot", "second spot", "omni", "off"}));

    DrawFrame(renderer, list);
    struct Expect {
        GLenum light;
        bool enabled;
        float cutoff;
    };
    const Expect expects[] = {
        {GL_LIGHT1, true, 180.0f}, // the spot in slot 0 keeps OpenGL's all-round cut-off
        {GL_LIGHT2, true, 30.0f},   {GL_LIGHT3, true, 180.0f},
        {GL_LIGHT4, false, 180.0f}, {GL_LIGHT5, false, 180.0f},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.light - GL_LIGHT0);
        EXPECT_EQ(bool(glIsEnabled(e.light)), e.enabled);
        GLfloat cutoff = 0;
        glGetLightfv(e.light, GL_SPOT_CUTOFF, &cutoff);
        EXPECT_EQ(cutoff, e.cutoff);
    }
    GLfloat direction[3], position[4], diffuse[4];
    glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
    EXPECT_EQ(direction[2], -1.0f); // OpenGL's default: no direction was given
    glGetLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, direction);
    EXPECT_FLOAT_EQ(direction[2], -1.0f);
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], 1.0f);
    EXPECT_FLOAT_EQ(position[1], 2.0f);
    EXPECT_FLOAT_EQ(position[2], 3.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[1], 0.25f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneRendererTest, LightsBeyondTheSlotsAreIgnored) {
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    SceneList list;
    Scene* scene = MakeLitScene(MakeRectMesh(2, 2));
    for (int i = 0; i < maxLights + 3; ++i) {
        scene->AddLight(MakeLight("omni", false));
    }
    Scene* hidden = MakeLitScene(nullptr);
    hidden->AddLight(MakeLight("hidden", false));
    hidden->enabled = false;
    list.AddScene(hidden);
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    for (int frame = 0; frame < 2; ++frame) {
        DrawFrame(renderer, list);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); // never a light name past the last
        EXPECT_FALSE(glIsEnabled(GL_LIGHT1));         // the hidden scene's slot is dark
        for (int slot = 1; slot < maxLights - 1; ++slot) {
            EXPECT_TRUE(glIsEnabled(GL_LIGHT1 + slot)) << slot;
        }
    }
}

TEST_F(SceneRendererTest, AHiddenSceneKeepsLaterLightsInTheirSlots) {
    // The hidden scene's two lights (one of them switched off, so its light count is
    // 1) hold slots 0 and 1; the shown scene's light was given slot 2 by Setup and
    // must be drawn there.
    SceneList list;
    Scene* hidden = MakeLitScene(nullptr);
    hidden->AddLight(MakeLight("hidden off", false, false));
    hidden->AddLight(MakeLight("hidden on", false));
    hidden->enabled = false;
    Scene* shown = MakeLitScene(MakeRectMesh(2, 2));
    Light* light = MakeLight("shown", false);
    *light->color = Vector3(0.125f, 0.75f, 0.5f);
    shown->AddLight(light);
    list.AddScene(hidden);
    list.AddScene(shown);
    SceneRenderer renderer;
    renderer.Setup(&list);
    ASSERT_EQ(light->slot, 2);
    DrawFrame(renderer, list);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    GLfloat diffuse[4];
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 0.125f);
    EXPECT_FLOAT_EQ(diffuse[1], 0.75f);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
}

TEST_F(SceneRendererTest, EachFaceIsDrawnInItsOwnMaterial) {
    Material* red = MakeMaterial(1, 0, 0);
    Material* green = MakeMaterial(0, 1, 0);
    std::vector<Vector3> vertices;
    std::vector<Face> faces;
    AddRect(vertices, faces, -6, 0, 3, 3, red);
    AddRect(vertices, faces, 0, 0, 3, 3, nullptr);
    AddRect(vertices, faces, 6, 0, 3, 3, green);
    AddRect(vertices, faces, 0, 6, 3, 3, red); // red again after the default material
    Mesh* mesh = MakeMesh(vertices, faces);
    mesh->SetPosition(0, 0, -20);
    SceneList list;
    Scene* scene = MakeLitScene(mesh);
    scene->AddMaterial(red);
    scene->AddMaterial(green);
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    struct Variant {
        u32 mode;
        const char* file;
    };
    for (const Variant& variant : {Variant{0x1102, "scene_materials_smooth.png"},
                                   Variant{0x1002, "scene_materials_flat.png"}}) {
        SCOPED_TRACE(variant.mode);
        renderer.renderMode = variant.mode;
        const auto frame = DrawFrame(renderer, list);
        WriteRgbPng(TestOutputPath(variant.file), frame, kSize, kSize, true);
        const Rgb left = At(frame, 40, 100), middle = At(frame, 100, 100),
                  right = At(frame, 160, 100), top = At(frame, 100, 160);
        EXPECT_GT(left.r, 200);
        EXPECT_LT(left.g, 100); // only the ambient share
        EXPECT_GT(middle.r, 200);
        EXPECT_GT(middle.g, 200);
        EXPECT_GT(middle.b, 200);
        EXPECT_LT(right.r, 100);
        EXPECT_GT(right.g, 200);
        EXPECT_GT(top.r, 200);
        EXPECT_LT(top.g, 100);
    }
}

TEST_F(SceneRendererTest, TheTexturedVariantSendsOnlyTheMappingPairsTheMeshHas) {
    // Four vertices, two mapping pairs: vertices 2 and 3 have none.
    Material* checker = new Material;
    checker->textured = true;
    checker->width = 2;
    checker->height = 2;
    checker->pixels = new u8[16]{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    std::vector<Vector3> vertices;
    std::vector<Face> faces;
    AddRect(vertices, faces, 0, 0, 8, 8, checker);
    Mesh* mesh = MakeMesh(vertices, faces);
    mesh->SetPosition(0, 0, -20);
    mesh->mappingCount = 2;
    mesh->mappingCoords = new MappingCoord[2]{{0.25f, 0.25f}, {0.75f, 0.25f}};
    SceneList list;
    Scene* scene = MakeLitScene(mesh);
    scene->AddMaterial(checker);
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.SetRenderMode(SceneRenderer::RenderTextured);
    renderer.Setup(&list);
    ASSERT_EQ(renderer.textureNameCount, 1u);
    glTexCoord2f(0.9f, 0.9f);
    const auto frame = DrawFrame(renderer, list);
    WriteRgbPng(TestOutputPath("scene_textured_partial_mapping.png"), frame, kSize, kSize, true);
    // The faces are (0, 1, 2) and (0, 2, 3): the last coordinate sent is vertex 0's.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, current);
    EXPECT_FLOAT_EQ(current[0], 0.25f);
    EXPECT_FLOAT_EQ(current[1], 0.25f);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), renderer.textureNames[0]);
    // Near vertex 0 (bottom left) the texture's first texel, red, lit white.
    const Rgb corner = At(frame, 65, 65);
    EXPECT_GT(corner.r, 150);
    EXPECT_LT(corner.g, 60);
    EXPECT_LT(corner.b, 60);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    renderer.SetRenderMode(SceneRenderer::RenderShaded);
}

TEST_F(SceneRendererTest, TexturedMaterialsBeyondTheNamesMadeAreDrawnUntextured) {
    // A material added after the scene joined the list is not in the list's count,
    // so Setup makes no name for it.
    Material* late = new Material;
    late->textured = true;
    late->width = 1;
    late->height = 1;
    late->pixels = new u8[4]{0, 0, 255, 255};
    std::vector<Vector3> vertices;
    std::vector<Face> faces;
    AddRect(vertices, faces, 0, 0, 8, 8, late);
    Mesh* mesh = MakeMesh(vertices, faces);
    mesh->SetPosition(0, 0, -20);
    mesh->mappingCount = 4;
    mesh->mappingCoords = new MappingCoord[4]{};
    SceneList list;
    Scene* scene = MakeLitScene(mesh);
    list.AddScene(scene);
    scene->AddMaterial(late);
    SceneRenderer renderer;
    renderer.SetRenderMode(SceneRenderer::RenderTextured);
    renderer.Setup(&list);
    EXPECT_EQ(renderer.textureNameCount, 0u);
    glBindTexture(GL_TEXTURE_2D, 0);
    const Box box = Drawn(DrawFrame(renderer, list));
    EXPECT_EQ(box.Width(), 80);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    renderer.SetRenderMode(SceneRenderer::RenderShaded);
}

TEST_F(SceneRendererTest, LineVariantsDrawTheFlaggedEdges) {
    std::vector<Vector3> vertices;
    std::vector<Face> faces;
    AddRect(vertices, faces, 0, 0, 10, 10);
    // The shared diagonal is edge CA of the first face and edge AB of the second.
    faces[0].edgeCA = false;
    faces[1].edgeAB = false;
    Mesh* mesh = MakeMesh(vertices, faces);
    mesh->SetPosition(0, 0, -20);
    SceneList list;
    list.AddScene(MakeLitScene(mesh));
    struct Case {
        u32 mode;
        const char* file;
    };
    for (const Case& c : {Case{0x1001, "scene_edges.png"}, Case{0x0000, "scene_white_edges.png"},
                          Case{0x1011, "scene_smooth_edges.png"}}) {
        SCOPED_TRACE(c.mode);
        SceneRenderer renderer;
        renderer.Setup(&list);
        renderer.SetRenderMode(c.mode);
        const auto frame = DrawFrame(renderer, list);
        WriteRgbPng(TestOutputPath(c.file), frame, kSize, kSize, true);
        const Box box = Drawn(frame);
        EXPECT_NEAR(box.Width(), 101, 2);
        EXPECT_NEAR(box.Height(), 101, 2);
        EXPECT_FALSE(Lit(frame[std::size_t(100) * kSize + 100])); // the diagonal is not drawn
        EXPECT_FALSE(Lit(frame[std::size_t(120) * kSize + 120]));
        renderer.SetRenderMode(2);
        glEnable(GL_LIGHTING);
    }
}

TEST_F(SceneRendererTest, SmoothNormalsShadeACurvedMeshWithoutSeamsAndFlatNormalsFaceByFace) {
    // Lit from far along +Z by one light of the scene: the brightness across the half
    // cylinder follows the normal's z.
    SceneList list;
    Scene* scene = new Scene;
    Mesh* mesh = MakeHalfCylinder(8, 10, 8);
    mesh->SetPosition(0, 0, -20);
    scene->AddMesh(mesh);
    scene->AddLight(MakeOmni("far", {0, 0, 1000}, {0.8f, 0.8f, 0.8f}));
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    struct Variant {
        u32 mode;
        const char* file;
        bool smooth;
    };
    std::vector<u32> frames[2];
    int index = 0;
    for (const Variant& variant : {Variant{0x1102, "scene_cylinder_smooth.png", true},
                                   Variant{0x1002, "scene_cylinder_flat.png", false}}) {
        SCOPED_TRACE(variant.file);
        renderer.renderMode = variant.mode;
        const auto frame = DrawFrame(renderer, list);
        frames[index++] = frame;
        WriteRgbPng(TestOutputPath(variant.file), frame, kSize, kSize, true);
        // Across the middle of the inner strips (x -6 to 6): strip edges at x = 0, +-3.06
        // and +-5.66, the strips' own normals 11.25, 33.75 and 56.25 degrees from +Z.
        int largestStep = 0, steps = 0, previous = At(frame, 40, 100).r;
        for (int x = 41; x <= 160; ++x) {
            const int value = At(frame, x, 100).r;
            const int step = std::abs(value - previous);
            largestStep = std::max(largestStep, step);
            steps += step > 2 ? 1 : 0;
            previous = value;
        }
        const Rgb middle = At(frame, 100, 100), side = At(frame, 50, 100);
        if (variant.smooth) {
            // The vertex normals meet at the strip edges: no seam, the middle column
            // (the vertex at 0 degrees) the brightest.
            EXPECT_LE(largestStep, 4);
            EXPECT_GE(middle.r, At(frame, 110, 100).r);
            EXPECT_GE(middle.r, At(frame, 90, 100).r);
        } else {
            // One normal per strip: flat bands, a step at each edge but the middle one,
            // where the two strips either side of 0 degrees are equally turned.
            EXPECT_GE(largestStep, 25);
            EXPECT_EQ(steps, 4);
            EXPECT_EQ(At(frame, 95, 100).r, At(frame, 105, 100).r);
        }
        EXPECT_GT(middle.r, side.r + 20);
    }
    EXPECT_EQ(Drawn(frames[0]).Width(), Drawn(frames[1]).Width());
    EXPECT_NE(frames[0], frames[1]);
}

TEST_F(SceneRendererTest, LightsAndSpotDirectionsAreGivenInWorldCoordinates) {
    // A spot 10 units in front of a finely cut wall, aimed at the point 6 units to the
    // right of its foot, seen from the front and from behind the wall: wherever the
    // camera is, the light falls on the same part of the wall.
    struct Case {
        const char* file;
        bool camera; // false: the free camera
        Vector3 eye;
        float wallTurn; // the wall faces the camera
        float spotZ;
        int spotColumn; // where world x = 6 lands in the frame
        Vector3 eyePosition, eyeDirection;
    };
    const float wallZ = -20;
    const Vector3 front = Unit({6, 0, -10}), back = Unit({6, 0, 10});
    const Case cases[] = {
        {"scene_spot_front.png", false, {0, 0, 0}, 0, -10, 160, {0, 0, -10}, front},
        // Looking along +Z from behind the wall, the world's x runs to the left.
        {"scene_spot_behind.png",
         true,
         {0, 0, -40},
         180,
         -30,
         40,
         {0, 0, -10},
         {-back.x, back.y, -back.z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SceneList list;
        Scene* scene = new Scene;
        Mesh* wall = MakeGrid(20, 40);
        wall->SetPosition(0, 0, wallZ);
        wall->SetRotation(0, c.wallTurn, 0);
        scene->AddMesh(wall);
        Light* spot = MakeOmni("spot", {0, 0, c.spotZ}, {1, 1, 1});
        spot->spot = true;
        spot->cutoff = 20;
        spot->direction = new Vector3(Unit(Vector3(6, 0, wallZ - c.spotZ)));
        scene->AddLight(spot);
        // Added last, walked first: a light that is off holds slot 0.
        Light* off = MakeOmni("off", {0, 0, 0}, {1, 1, 1});
        off->enabled = false;
        scene->AddLight(off);
        if (c.camera) {
            Camera* camera = new Camera("Cam");
            camera->frame->LookAt(c.eye, Vector3(0, 0, 0), 0);
            scene->AddCamera(camera);
        }
        list.AddScene(scene);
        SceneRenderer renderer;
        renderer.Setup(&list);
        ASSERT_EQ(spot->slot, 1);
        const auto frame = DrawFrame(renderer, list);
        WriteRgbPng(TestOutputPath(c.file), frame, kSize, kSize, true);

        // OpenGL keeps both in eye coordinates: the world's, carried by the view.
        GLfloat position[4], direction[3];
        glGetLightfv(GL_LIGHT2, GL_POSITION, position);
        glGetLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, direction);
        EXPECT_NEAR(position[0], c.eyePosition.x, 1e-4);
        EXPECT_NEAR(position[2], c.eyePosition.z, 1e-4);
        EXPECT_NEAR(direction[0], c.eyeDirection.x, 1e-4);
        EXPECT_NEAR(direction[2], c.eyeDirection.z, 1e-4);

        const Box lit = Drawn(frame);
        ASSERT_GT(lit.Width(), 0);
        EXPECT_NEAR(lit.CentreX(), c.spotColumn, 12);
        EXPECT_NEAR(lit.CentreY(), 100, 3);
        EXPECT_LT(lit.Width(), 100); // a cone, not the whole wall
        EXPECT_FALSE(Lit(frame[std::size_t(100) * kSize + (200 - c.spotColumn)]));
    }
}

TEST_F(SceneRendererTest, ALightNearAWallLightsItWhereverTheCameraIs) {
    // An omni light one unit in front of a wall, 4 units to one side of its middle: the
    // wall is brightest at the light's foot. The camera is moved and turned so that the
    // view is no identity; the light is placed in the world all the same.
    SceneList list;
    Scene* scene = new Scene;
    Mesh* wall = MakeGrid(16, 32);
    wall->SetRotation(0, 90, 0); // facing +X
    scene->AddMesh(wall);
    scene->AddLight(MakeOmni("near", {1, 0, -4}, {1, 1, 1}));
    Camera* camera = new Camera("Cam");
    camera->frame->LookAt(Vector3(30, 0, 0), Vector3(0, 0, 0), 0);
    scene->AddCamera(camera);
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    const auto frame = DrawFrame(renderer, list);
    WriteRgbPng(TestOutputPath("scene_light_moved_camera.png"), frame, kSize, kSize, true);

    // Looking along -X, the world's -Z is to the right: the foot at z = -4 is at column 140.
    int brightest = -1, brightestColumn = -1;
    for (int x = 0; x < kSize; ++x) {
        const int value = At(frame, x, 100).r;
        if (value > brightest) {
            brightest = value;
            brightestColumn = x;
        }
    }
    EXPECT_NEAR(brightestColumn, 140, 3);
    EXPECT_GT(brightest, 200);
    EXPECT_LT(At(frame, 40, 100).r, brightest / 3);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    EXPECT_NEAR(position[0], 4, 1e-4);
    EXPECT_NEAR(position[1], 0, 1e-4);
    EXPECT_NEAR(position[2], -29, 1e-4);
}

TEST_F(SceneRendererTest, TheViewTakesTheFramesPositionAndViewingAxisUnderWorldUp) {
    // A 4 x 2 rectangle at the origin seen from tilted frames: the view is made from
    // the frame's position and viewing axis with the world's up, so the frame's own up
    // and X columns and any roll about the viewing axis change nothing.
    struct Case {
        const char* what;
        Vector3 eye;
        float roll;
        int width, height; // 0: a parallelogram, not measured
        int leftEdge;      // the rectangle's left edge, 2 units upright in the world
    };
    const Case cases[] = {
        {"rolled", {0, 0, 30}, 0.6f, 40, 20, 20},
        {"looking down 30 degrees", {0, 15, 25.980762f}, 0, 40, 17, 17},
        {"looking down and rolled", {0, 15, 25.980762f}, -1.2f, 40, 17, 17},
        // The view's up is the world's up less its part along the viewing axis, 0.955
        // of it here.
        {"from the right, above and rolled", {12, 10, 20}, 0.4f, 0, 0, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto render = [&](float roll) {
            SceneList list;
            Scene* scene = MakeLitScene(MakeRectMesh(4, 2));
            Camera* camera = new Camera("Cam");
            camera->frame->LookAt(c.eye, Vector3(0, 0, 0), roll);
            scene->AddCamera(camera);
            list.AddScene(scene);
            SceneRenderer renderer;
            renderer.Setup(&list);
            if (roll != 0) {
                // The frame's up column is not the world's.
                EXPECT_GT(std::abs(camera->frame->m[1]) + std::abs(camera->frame->m[9]), 0.1f);
            }
            return DrawFrame(renderer, list);
        };
        const auto frame = render(c.roll);
        EXPECT_EQ(frame, render(0)) << "the roll turned the view";
        const Box box = Drawn(frame);
        // The viewing axis passes through the rectangle's middle...
        EXPECT_NEAR(box.CentreX(), 100, 1);
        EXPECT_NEAR(box.CentreY(), 100, 1);
        if (c.width != 0) {
            EXPECT_NEAR(box.Width(), c.width, 1);
            EXPECT_NEAR(box.Height(), c.height, 1);
        }
        // ...and the world's upright edges stay upright in the frame: the rectangle's
        // left edge fills one column of the frame.
        int column = 0;
        for (int y = 0; y < kSize; ++y) {
            column += Lit(frame[std::size_t(y) * kSize + box.left + 1]) ? 1 : 0;
        }
        EXPECT_NEAR(column, c.leftEdge, 2);
    }
}

TEST_F(SceneRendererTest, SetProjectionUsesTheActiveCameraOrADefault) {
    SceneRenderer renderer;
    renderer.SetProjection(320, 240);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    const double f = 1.0 / std::tan(45.0 / 2 * M_PI / 180);
    EXPECT_NEAR(p[0], f / (320.0 / 240.0), 1e-5);
    EXPECT_NEAR(p[5], f, 1e-5);
    EXPECT_NEAR(p[10], -(1000.0 + 50.0) / (1000.0 - 50.0), 1e-5);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    SceneList list;
    Scene* scene = new Scene;
    Camera* camera = new Camera("Cam");
    camera->fov = 90;
    camera->nearPlane = 1;
    camera->farPlane = 3;
    scene->AddCamera(camera);
    list.AddScene(scene);
    renderer.Setup(&list);
    renderer.SetProjection(200, 200);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    EXPECT_NEAR(p[0], 1.0, 1e-5);
    EXPECT_NEAR(p[10], -2.0, 1e-5);
}

// The way a scene reaches the show from an ordinary 3D editor: an OBJ file turned
// into a scene file by the tool, read back by the reader and drawn in a full frame.
// A backend that drops the blocks gets only what the faces leave current; the
// state after a kept render must be the state after a drawn one, whatever the
// order of materials, a bad last face or missing mapping pairs.
std::vector<std::string> RenderedState(SceneRenderer& renderer, SceneList& list, bool keep) {
    glNormal3f(0.1f, 0.2f, 0.3f);
    glTexCoord2f(0.9f, 0.8f);
    glColor4f(0.3f, 0.2f, 0.1f, 0.5f);
    const GLfloat grey[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (keep) {
        gl::StartKeeping();
        EXPECT_TRUE(gl::VerticesDropped());
    }
    renderer.Render(&list);
    gl::StopKeeping();
    std::vector<std::string> lines;
    const auto add = [&lines](const char* name, const GLfloat* v, int count) {
        std::string line = name;
        for (int k = 0; k < count; ++k) {
            line += " " + std::to_string(v[k]);
        }
        lines.push_back(line);
    };
    GLfloat v[16];
    for (const auto& [name, pname, count] : {std::tuple{"normal", GL_CURRENT_NORMAL, 3},
                                             {"texcoord", GL_CURRENT_TEXTURE_COORDS, 4},
                                             {"colour", GL_CURRENT_COLOR, 4},
                                             {"modelview", GL_MODELVIEW_MATRIX, 16}}) {
        glGetFloatv(GLenum(pname), v);
        add(name, v, count);
    }
    for (const GLenum face : {GL_FRONT, GL_BACK}) {
        for (const auto& [name, pname, count] : {std::tuple{"diffuse", GL_DIFFUSE, 4},
                                                 {"specular", GL_SPECULAR, 4},
                                                 {"shininess", GL_SHININESS, 1}}) {
            glGetMaterialfv(face, GLenum(pname), v);
            add(name, v, count);
        }
    }
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    lines.push_back("bound " + std::to_string(bound));
    lines.push_back("error " + std::to_string(glGetError()));
    return lines;
}

TEST_F(SceneRendererTest, AKeptRenderLeavesTheStateADrawnOneLeaves) {
    struct Case {
        const char* faces; // a material per face: t, u textured, r plain, n none, x a bad face
        u32 mapped;        // mapping pairs, of the 14 vertices
    };
    const Case cases[] = {
        {"tunrt", 14}, {"turr", 14}, {"unnx", 14}, {"rntxx", 14}, {"tu", 6},
        {"tnr", 0},    {"nr", 14},   {"xx", 14},   {"ntnr", 3},   {"nnt", 5},
    };
    const u32 modes[] = {0x1102, 0x1002, 0x1104, 0x1001, 0x0000};
    for (const Case& c : cases) {
        Material* t = MakeMaterial(1, 0, 0);
        Material* u = MakeMaterial(0, 1, 0);
        Material* r = MakeMaterial(0, 0, 1);
        for (Material* m : {t, u}) {
            m->textured = true;
            m->width = m->height = 1;
            m->pixels = new u8[4]{255, 255, 255, 255};
        }
        r->specular = new Vector3(0.5f, 0.25f, 0.125f);
        r->shininess = 3.0f;
        Mesh* mesh = MakeHalfCylinder(4.0f, 6.0f, 6);
        const u32 count = u32(std::strlen(c.faces));
        ASSERT_LE(count, mesh->faceCount);
        mesh->faceCount = count;
        for (u32 i = 0; i < count; ++i) {
            Face& face = mesh->faces[i];
            const char k = c.faces[i];
            face.material = k == 't' ? t : k == 'u' ? u : k == 'r' ? r : nullptr;
            face.edgeAB = face.edgeBC = face.edgeCA = true;
            if (k == 'x') {
                face.indexB = mesh->vertexCount; // beyond the mesh: skipped
            }
        }
        mesh->mappingCount = c.mapped;
        if (c.mapped != 0) {
            mesh->mappingCoords = new MappingCoord[c.mapped];
            for (u32 k = 0; k < c.mapped; ++k) {
                mesh->mappingCoords[k] = {0.05f * float(k), 1.0f - 0.05f * float(k)};
            }
        }
        mesh->SetPosition(0, 0, -20);
        SceneList list;
        Scene* scene = MakeLitScene(mesh);
        for (Material* m : {t, u, r}) {
            scene->AddMaterial(m);
        }
        list.AddScene(scene);
        for (const u32 mode : modes) {
            SCOPED_TRACE(std::string(c.faces) + " mode " + std::to_string(mode));
            SceneRenderer renderer;
            renderer.renderMode = mode;
            renderer.Setup(&list);
            ASSERT_EQ(renderer.textureNameCount, 2u);
            EXPECT_EQ(RenderedState(renderer, list, true), RenderedState(renderer, list, false));
        }
    }
}

TEST(SceneRendererFromObj, AConvertedSceneRendersInAFrame) {
    HeadlessGl gl(640, 480);
    ASSERT_TRUE(gl.ok());
    const std::string svx = TestOutputPath("torus_and_box.svx");
    const VantorRun made = RunVantor(
        {"scene", "from-obj", BREVANTI_SOURCE_DIR "/tests/scene/fixtures/render/torus_and_box.obj",
         svx, "--camera", "Eye=0,4.5,8,0,0.6,0,45,1,100", "--light", "Key=4,8,6,1,0.95,0.85",
         "--light", "Rim=-6,3,-2,0.9,0.3,0.2,0,0.5,0,35", "--background", "0.05,0.06,0.12"});
    ASSERT_EQ(made.exit, 0) << made.err;

    Scene* scene = new Scene;
    SceneReader reader;
    ASSERT_TRUE(reader.Load(svx.c_str(), &scene));
    SceneList list;
    list.AddScene(scene);
    SceneRenderer renderer;
    renderer.Setup(&list);
    ASSERT_NE(renderer.camera, nullptr);
    EXPECT_STREQ(renderer.camera->name, "Eye");
    renderer.SetProjection(640, 480);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.Render(&list);
    const auto frame = ReadFramebufferRgba(640, 480);
    ASSERT_TRUE(WriteRgbPng(TestOutputPath("scene_from_obj.png"), frame, 640, 480, true));

    auto at = [&frame](int x, int y) { return frame[std::size_t(y) * 640 + x] & 0xFFFFFFu; };
    const u32 background = at(0, 0); // bytes R, G, B of (0.05, 0.06, 0.12)
    EXPECT_EQ(background, u32(0.12f * 255) << 16 | u32(0.06f * 255) << 8 | u32(0.05f * 255));
    struct Spot {
        const char* what;
        int x, y; // frame pixels, y upwards
        bool object;
    };
    const Spot spots[] = {
        {"the corner opposite", 639, 479, false},  {"the box's front", 320, 349, true},
        {"above the box", 320, 449, false},        {"the torus's hole", 320, 204, false},
        {"the torus's near side", 320, 129, true}, {"the torus's left", 180, 190, true},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        if (spot.object) {
            EXPECT_NE(at(spot.x, spot.y), background);
        } else {
            EXPECT_EQ(at(spot.x, spot.y), background);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
