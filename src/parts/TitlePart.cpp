/*
 * Builds the title part's textures, font and particle pools once, then draws each frame from two
 * sources: the stopwatch time, which picks what is on screen and places the texts, and the motion
 * record, which moves on by a step per call. The spheres and texts are drawn first under a very
 * wide projection; an ordinary 45 degree one follows for the flash, particles and cubes. Init must
 * run before the first frame, and Start sets the moment the times count from.
 */
#include "parts/TitlePart.h"

#include "gl/Gl.h"

#include <cstdio>
#include <cstring>

#include "image/Tga.h"
#include "runtime/HiResTimer.h"
#include "runtime/MotionTape.h"
#include "scene/BitmapFont.h"
#include "texture/Random.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

constexpr const char* kScrollText = "Tovrel strikes back, it has been a long time of hard work but "
                                    "here are the results, and this is only the begining...";

// The picture is copied whole into one texture store.
bool FitsTextureStore(const ImageBuffer& picture) {
    const long pixels = long(picture.width) * long(picture.height);
    return picture.pixels != nullptr && pixels > 0 && pixels <= TextureLayer::kStorePixels;
}

// Velocities run from -26 * 20 = -520 to 23 * 20 = 460, which the division by 2000 turns into
// steps of -0.26 to 0.23 a frame. A fade of 0.004 to 0.103 gives a first life of about 250 down to
// 10 frames. Gravity is set only here: StepPool redraws the fade at rebirth but keeps the gravity.
void FillPool(TitlePart::Particle* pool, float gravityY) {
    for (int i = 0; i < TitlePart::kPoolSize; ++i) {
        TitlePart::Particle& p = pool[i];
        p.life = 1.0f;
        // The generator is drawn from in this order: fade, velocity x, y, z, gravity x.
        p.fade = float(rng::rand() % 100) / 1000.0f + 0.004f;
        p.red = 0.5f;
        p.green = 0.5f;
        p.blue = 0.7f;
        p.position = Vector3(0.0f, 0.0f, 0.0f);
        p.velocity.x = float(rng::rand() % 50 - 26) * 20.0f;
        p.velocity.y = float(rng::rand() % 50 - 26) * 20.0f;
        p.velocity.z = float(rng::rand() % 50 - 26) * 20.0f;
        p.gravity.x = float(((rng::rand() % 2000) * 0.001 - 1.0) / 5.0);
        p.gravity.y = gravityY;
        p.gravity.z = 0.0f;
    }
}

} // namespace

TitlePart::TitlePart(int param1, int param2) : DemoPart(param1, param2) {}

TitlePart::~TitlePart() {
    delete texture1;
    delete texture2;
    delete texture3;
    delete cubeMap;
    delete timer;
    // Null if Init never ran or LoadCubeMap gave the picture up, having freed it already.
    if (cubePicture != nullptr) {
        TgaFree(cubePicture);
        delete cubePicture;
    }
    if (font != nullptr) {
        font->Kill();
    }
    // Everything else the part made goes too, so that a show played again in one
    // process (the maker's player) does not grow with every round.
    delete font;
    if (quadric != nullptr) {
        glu::DeleteQuadric(quadric);
    }
}

void TitlePart::Init(int, int) {
    texture1 = new Texture;
    texture2 = new Texture;
    texture3 = new Texture;
    cubeMap = new Texture;
    cubePicture = new TgaImage;
    timer = new HiResTimer;
    font = new BitmapFont;

    LoadCubeMap();

    quadric = glu::NewQuadric();
    glu::QuadricNormals(quadric, GLU_SMOOTH);
    glu::QuadricTexture(quadric, GL_TRUE);
    // The camera sits inside both spheres, so their normals must point inwards.
    glu::QuadricOrientation(quadric, GLU_INSIDE);

    texture1->SetScript(PaleBluePlasmaScript);
    texture1->Generate();
    texture2->SetScript(SlatePlasmaScript);
    texture2->Generate();
    texture3->SetScript(SoftSpotScript);
    texture3->Generate();

    gl::Fogi(GL_FOG_MODE, GL_EXP2);
    gl::Hint(GL_FOG_HINT, GL_NICEST);
    gl::Fogf(GL_FOG_START, 0.0f);
    gl::Fogf(GL_FOG_END, 5.0f);

    font->Build();

    // Both pools draw from one generator, so exchanging these calls would change every particle's
    // path.
    FillPool(motion.firstPool, -1.0f);
    FillPool(motion.secondPool, 1.0f);
}

void TitlePart::LoadCubeMap() {
    // Comes before the load because TgaFree runs on the record even when loading fails.
    TgaInit(cubePicture);
    const bool loaded = TgaLoad(kCubeMapFile, cubePicture);
    if (loaded && !FitsTextureStore(cubePicture->image)) {
        const ImageBuffer& picture = cubePicture->image;
        std::fprintf(stderr, "Title: %s is %u x %u pixels, %s\n", kCubeMapFile,
                     unsigned(picture.width), unsigned(picture.height),
                     TextureLayer::StoreProblem(picture.width, picture.height));
    }
    if (!loaded || !FitsTextureStore(cubePicture->image)) {
        TgaFree(cubePicture);
        delete cubePicture;
        cubePicture = nullptr;
        // Without a picture the texture goes up from its zeroed store: black, which
        // the cubes' additive blending turns into clear glass.
        cubeMap->Upload();
        return;
    }
    const ImageBuffer& picture = cubePicture->image;
    // No red/blue swap: the picture reaches OpenGL in the reader's byte order, and the
    // cube map is painted with red and blue exchanged to match.
    std::memcpy(cubeMap->output[0], picture.pixels,
                std::size_t(picture.width) * picture.height * sizeof(u32));
    cubeMap->width = picture.width;
    cubeMap->height = picture.height;
    cubeMap->Upload();
}

void TitlePart::Start() {
    timer->Start();
}

// The record goes as one value, both pools included; the part time is not in it and has to come
// from elsewhere.
void TitlePart::SaveMotion(MotionTape& tape) const {
    tape.Put(motion);
}

void TitlePart::RestoreMotion(MotionTape& tape) {
    tape.Take(motion);
}

bool TitlePart::Render(int, float) {
    return DrawFrame(timer->GetSeconds());
}

// Each call moves the motion on by one step whatever t is, so calling it twice for the same t
// gives two different pictures.
bool TitlePart::DrawFrame(double t) {
    // Worked in single precision, the density reaches exactly 0 at t = 10.
    float density = 0.05f - float(t) / 200.0f;
    // OpenGL refuses a negative density and would keep the previous one. At t = 4 the density is
    // 0.03; past t = 10 the clamp holds it at 0.
    if (density < 0.0f) {
        density = 0.0f;
    }
    const GLfloat fogColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gl::Fogfv(GL_FOG_COLOR, fogColor);
    gl::Fogf(GL_FOG_DENSITY, density);
    gl::Enable(GL_FOG);

    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    // With this aspect, 155 degrees of height come to about 124 degrees of width.
    glu::Perspective(155.0, 5.0 / 12.0, 0.1, 900.0);

    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
    gl::Translatef(0.0f, 0.0f, -6.0f);
    gl::Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gl::Rotatef(motion.sphereAngle, 0.0f, 0.6f, 1.0f);
    gl::Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE);
    texture1->Bind();
    // The larger sphere goes first: with depth testing on, the nearer one still passes over it,
    // and the blending adds its light instead of covering.
    glu::Sphere(quadric, 150.0, 32, 32);

    gl::LoadIdentity();
    gl::Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gl::Rotatef(-motion.sphereAngle, 0.0f, 0.0f, 1.2f);
    texture2->Bind();
    glu::Sphere(quadric, 140.0, 32, 32);

    // Fog ends here so that the texts keep their full brightness.
    gl::Disable(GL_FOG);

    DrawTexts(t);

    gl::Disable(GL_BLEND);
    motion.sphereAngle += 1.0f;
    // Set after DrawTexts has read it, which puts the cards one frame behind: a frame at t = 15
    // leaves 180 for the next.
    motion.nameSlide = (t - 13.0) * 90.0;

    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    glu::Perspective(45.0, 4.0 / 3.0, 0.1, 900.0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();

    // This clear wipes out the spheres and texts just drawn, leaving a plain white screen for a
    // tenth of a second. Both bounds are strict, so at exactly 27.4 there is neither flash nor
    // particles.
    if (t > 27.3 && t < 27.4) {
        gl::ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (t > 27.4) {
        // Must precede the cubes: it turns depth testing off, and they rely on that to blend their
        // far and near sides in drawing order.
        DrawParticles();
        DrawGlassCubes(t);
    }
    return true;
}

void TitlePart::DrawTexts(double t) {
    // The time windows overlap, so one text can enter while another leaves. This one moves from
    // -70 at t = 0 to 830 at t = 10, and the next comes the other way at the same 90 units a
    // second.
    if (t < 10.0) {
        font->Print(90.0 * t - 70.0, 30.0, 1.7f, "Selvane", 0);
    }
    if (t > 6.0 && t < 16.0) {
        font->Print(700.0 - 90.0 * (t - 5.0), 430.0, 1.7f, "Presents", 0);
    }
    if (t > 14.0 && t < 35.0) {
        // The cards slide with the position of the frame before.
        const double s = motion.nameSlide;
        font->Print(s - 150.0, 30.0, 1.7f, "Tovrel", 0);
        font->Print(700.0 - s, 430.0, 1.7f, "Kanu", 0);
        font->Print(250.0, s / 2.0 - 100.0, 2.0f, "Brevanti", 0);
        font->Print(20.0, 700.0 - s, 1.7f, "Brem", 0);
    }
    // There is no upper limit, so the text scrolls on until the part ends. The slide counts from t
    // = 30 but shows only after 33, when it has already reached 530.
    if (t > 33.0) {
        font->Print(800.0 - 90.0 * (t - 30.0), 30.0, 1.7f, kScrollText, 0);
    }
}
