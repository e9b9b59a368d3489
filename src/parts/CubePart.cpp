/*
 * Draws a sphere-mapped scene with a column of text over it. Init creates the objects and loads
 * the scene; it has to run before Start and Render, which use the pointers unchecked. Each Render
 * reads the timer, steps the first mesh, draws the scene and then blends the text on top. If the
 * load fails, the text still scrolls over a cleared screen.
 */
#include "parts/CubePart.h"

#include "gl/Gl.h"

#include "parts/CubeChoreography.h"
#include "parts/CubePartText.h"
#include "parts/MeshPoses.h"
#include "parts/SceneLook.h"
#include "runtime/HiResTimer.h"
#include "runtime/MotionTape.h"
#include "scene/BitmapFont.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneList.h"
#include "scene/SceneReader.h"
#include "scene/SceneRenderer.h"
#include "texture/Texture.h"

namespace {

constexpr float kPartStart = 99.0f;
constexpr float kScrollSpeed = 26.0f; // text units per second

} // namespace

CubePart::CubePart(int param1, int param2) : DemoPart(param1, param2) {}

CubePart::~CubePart() {
    delete list;
    delete reader;
    delete renderer;
    // Still null if Init never ran; delete accepts that, a member call does not.
    if (font != nullptr) {
        font->Kill();
    }
    // The rest is ours too; the GL names stay with the context, as every part's do.
    if (!loaded) {
        delete scene; // never handed to the list
    }
    delete font;
    delete timer;
    delete environment;
}

void CubePart::Init(int, int) {
    environment = new Texture;
    timer = new HiResTimer;
    font = new BitmapFont;

    environment->SetScript(kCubeSceneLook.environment);
    environment->Generate();

    font->Build();

    reader = new SceneReader;
    list = new SceneList;
    renderer = new SceneRenderer; // switches lighting on
    scene = new Scene;

    loaded = reader->Load(kCubeSceneLook.file, &scene);
    if (loaded) {
        list->AddScene(scene);
        renderer->Setup(list);
        PlaceSceneMesh(scene, kCubeSceneLook);
    }

    gl::TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl::TexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void CubePart::Start() {
    timer->Start();
}

void CubePart::SaveMotion(MotionTape& tape) const {
    tape.Put(motion);
    // After a failed load the pointer may still be set, so loaded decides. RestoreMotion takes
    // things back in this same order.
    SaveMeshPoses(loaded ? scene : nullptr, tape);
}

void CubePart::RestoreMotion(MotionTape& tape) {
    tape.Take(motion);
    RestoreMeshPoses(loaded ? scene : nullptr, tape);
}

bool CubePart::Render(int, float) {
    // Works from the seconds the frame before read, so it has to come before motion.a is updated:
    // with 2 s left there, the base is 52 and the line at offset 10 prints at y = 42.
    motion.scrollBase = motion.a * kScrollSpeed;
    motion.a = timer->GetSeconds() - kPartStart;

    gl::CullFace(GL_BACK);
    gl::Enable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    glu::Perspective(45.0, 4.0 / 3.0, 0.1, 300.0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();

    gl::Enable(GL_TEXTURE_GEN_S);
    gl::Enable(GL_TEXTURE_GEN_T);
    environment->Bind();

    if (loaded) {
        if (Mesh* mesh = scene->meshes) {
            StepCubeChoreography(*mesh, motion.a);
        }
        renderer->Render(list);
    }

    gl::Disable(GL_TEXTURE_GEN_S);
    gl::Disable(GL_TEXTURE_GEN_T);
    gl::Enable(GL_BLEND);
    // Keeps the picture at full strength and adds the text to it, weighted by one minus its alpha.
    gl::BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE);

    // Every line, on screen or not.
    for (const CubeTextLine& line : kCubeText) {
        font->Print(line.x, motion.scrollBase - line.offset, 1.0f, line.text, 0);
    }

    gl::Disable(GL_BLEND);
    return true;
}
