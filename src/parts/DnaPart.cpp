#include "parts/DnaPart.h"

#include "gl/Gl.h"

#include "parts/MeshPoses.h"
#include "parts/SceneLook.h"
#include "runtime/HiResTimer.h"
#include "runtime/MotionTape.h"
#include "scene/BitmapFont.h"
#include "scene/SceneList.h"
#include "scene/SceneReader.h"
#include "scene/SceneRenderer.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

constexpr double kAspect = 4.0 / 3.0;
constexpr double kNearPlane = 0.1;
constexpr double kFarPlane = 3000.0;

void LoadPerspective(double fov) {
    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    glu::Perspective(fov, kAspect, kNearPlane, kFarPlane);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
}

void DrawSphere(GLUquadric* quadric, float angle, Texture* skin, double radius) {
    gl::LoadIdentity();
    gl::Translatef(0.0f, 0.0f, -6.0f);
    gl::Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gl::Rotatef(angle, 0.3f, -0.6f, 0.8f);
    skin->Bind();
    glu::Sphere(quadric, radius, 32, 32);
}

} // namespace

DnaPart::DnaPart(int param1, int param2) : DemoPart(param1, param2) {}

DnaPart::~DnaPart() {
    delete pageTexture;
    delete plasmaTexture;
    delete darkPlasmaTexture;
    delete list;
    delete reader;
    delete renderer;
    if (font != nullptr) {
        font->Kill();
    }
    // Everything else the part made goes too, so that a show played again in one
    // process (the maker's player) does not grow with every round.
    if (!loaded) {
        delete scene; // never handed to the list
    }
    delete font;
    delete timer;
    if (quadric != nullptr) {
        glu::DeleteQuadric(quadric);
    }
}

void DnaPart::Init(int, int) {
    pageTexture = new Texture;
    plasmaTexture = new Texture;
    darkPlasmaTexture = new Texture;
    timer = new HiResTimer;
    font = new BitmapFont;

    pageTexture->SetScript(TextPageScript);
    pageTexture->Generate();
    plasmaTexture->SetScript(kDnaSceneLook.environment);
    plasmaTexture->Generate();
    darkPlasmaTexture->SetScript(DarkRedWarpedPlasmaScript);
    darkPlasmaTexture->Generate();

    // The same fog as the title part's; this part never turns it on.
    gl::Fogi(GL_FOG_MODE, GL_EXP2);
    gl::Hint(GL_FOG_HINT, GL_NICEST);
    gl::Fogf(GL_FOG_START, 0.0f);
    gl::Fogf(GL_FOG_END, 5.0f);

    font->Build();

    quadric = glu::NewQuadric();
    glu::QuadricNormals(quadric, GLU_SMOOTH);
    glu::QuadricTexture(quadric, GL_TRUE);
    glu::QuadricOrientation(quadric, GLU_INSIDE);

    // The renderer's construction turns lighting on, for this part and the ones after.
    reader = new SceneReader;
    list = new SceneList;
    renderer = new SceneRenderer;
    scene = new Scene;

    loaded = reader->Load(kDnaSceneLook.file, &scene);
    if (loaded) {
        list->AddScene(scene);
        renderer->Setup(list);
        PlaceSceneMesh(scene, kDnaSceneLook);
    }

    gl::TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl::TexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void DnaPart::Start() {
    timer->Start();
}

void DnaPart::SaveMotion(MotionTape& tape) const {
    tape.Put(motion);
    SaveMeshPoses(loaded ? scene : nullptr, tape);
}

void DnaPart::RestoreMotion(MotionTape& tape) {
    tape.Take(motion);
    RestoreMeshPoses(loaded ? scene : nullptr, tape);
}

bool DnaPart::Render(int, float) {
    const float t = timer->GetSeconds();

    gl::Enable(GL_CULL_FACE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl::Enable(GL_TEXTURE_GEN_S);
    gl::Enable(GL_TEXTURE_GEN_T);
    plasmaTexture->Bind();
    if (loaded) {
        // Drawn under the projection the frame before left; the angle set after
        // drawing shows in the next frame.
        renderer->Render(list);
        if (Mesh* helix = scene->meshes) {
            helix->rotation->y = t * 300.0f;
        }
    }

    // The spheres blend with the factors the frame before left.
    gl::Disable(GL_TEXTURE_GEN_S);
    gl::Disable(GL_TEXTURE_GEN_T);
    gl::Enable(GL_BLEND);
    LoadPerspective(135.0);
    DrawSpheres(t);

    LoadPerspective(45.0);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    gl::Color4f(1.0f, 1.0f, 1.0f, 0.0f);
    pageTexture->Bind();
    DrawPages();

    font->Print(30 * motion.stripOffset - 200, 20, 1.5f, "Our genetics are different...", 1);

    gl::Disable(GL_BLEND);
    return true;
}

void DnaPart::DrawSpheres(float t) {
    DrawSphere(quadric, t * 100.0f, plasmaTexture, 2600.0);
    DrawSphere(quadric, -t * 100.0f, darkPlasmaTexture, 2490.0);
}

// Each page sits one unit below the one before, less the step the offset took
// after it, so neighbouring pages overlap by that step.
void DnaPart::DrawPages() {
    for (int i = 0; i < kPageCount; ++i) {
        gl::LoadIdentity();
        gl::Translatef(-1.6f, motion.stripOffset - float(i), -3.0f);
        gl::Begin(GL_QUADS);
        gl::TexCoord2f(0.0f, 0.0f);
        gl::Vertex2f(0.0f, 0.0f);
        gl::TexCoord2f(1.0f, 0.0f);
        gl::Vertex2f(1.0f, 0.0f);
        gl::TexCoord2f(1.0f, 1.0f);
        gl::Vertex2f(1.0f, 1.0f);
        gl::TexCoord2f(0.0f, 1.0f);
        gl::Vertex2f(0.0f, 1.0f);
        gl::End();
        motion.stripOffset += kPageStep;
    }
}
