/*
 * Plays a sphere-mapped scene with a column of text scrolling over it. Init builds the texture,
 * font and scene, Start starts the stopwatch, and Render turns its reading into a, which drives
 * the mesh's moves and, one frame later, the text's height. The loaded flag gates the scene's
 * drawing, so a failed load leaves just the text, and tells the destructor whether the scene is
 * still its own to delete.
 */
#include "parts/CubePart.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "parts/CubeChoreography.h"
#include "parts/CubePartText.h"
#include "parts/SceneLook.h"
#include "runtime/HiResTimer.h"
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

    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void CubePart::Start() {
    timer->Start();
}

bool CubePart::Render(int, float) {
    // Taken before a is refreshed, so the text trails by one frame: an a of 10 gives 260, which
    // puts the line with offset 250 at y = 10.
    scrollBase = a * kScrollSpeed;
    a = timer->GetSeconds() - kPartStart;

    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 300.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    environment->Bind();

    if (loaded) {
        // The scene may hold no mesh. The step adds to the mesh's position, so it runs once per
        // frame, ahead of the drawing.
        if (Mesh* mesh = scene->meshes) {
            StepCubeChoreography(*mesh, a);
        }
        renderer->Render(list);
    }

    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    // The text is added to the frame, so it can brighten the scene but not darken it.
    glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE);

    // Every line, on screen or not.
    for (const CubeTextLine& line : kCubeText) {
        font->Print(line.x, scrollBase - line.offset, 1.0f, line.text, 0);
    }

    glDisable(GL_BLEND);
    return true;
}
