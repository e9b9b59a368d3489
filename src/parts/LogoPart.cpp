#include "parts/LogoPart.h"

#include "gl/Gl.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "image/Tga.h"
#include "runtime/HiResTimer.h"
#include "runtime/MotionTape.h"
#include "texture/Random.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

constexpr const char* kLogoFile = "data/logo.tga";
constexpr const char* kBumpFile = "data/bump.tga";

// The profile is read from pixels 1 + 256 * (m + 1), m = 0 .. 31, of the picture
// taken as rows of this many pixels: a bump picture must hold at least 33 such
// rows, in rows at least this wide.
constexpr int kBumpRowPixels = 256;
constexpr int kBumpMinRows = LogoPart::kTunnelSteps + 1;

constexpr float kTwoPi = 6.2831855f; // 2 pi rounded to single precision
constexpr float kTileSpan = 32.0f;   // texture coordinates step in 32nds over 31 tiles
constexpr float kSinkPerFrame = 0.05f;

// The logo is copied whole into a texture store. Empty when it fits.
const char* LogoProblem(const ImageBuffer& picture) {
    return TextureLayer::StoreProblem(picture.width, picture.height);
}

// Init reads the radii up to pixel 1 + 256 * 32 of the store.
const char* TunnelProfileProblem(const ImageBuffer& picture) {
    if (picture.width == 0 || picture.height == 0) {
        return "an empty picture";
    }
    if (picture.width < kBumpRowPixels) {
        return "narrower than 256 pixels";
    }
    if (long(picture.width) * picture.height < long(kBumpRowPixels) * kBumpMinRows) {
        return "fewer pixels than 33 rows of 256";
    }
    return nullptr;
}

// Loads a picture into its record; a record that fails to load or that its check
// finds a problem with is released, deleted and cleared, so nothing can read or
// free it again.
void LoadOrDrop(const char* path, TgaImage*& picture,
                const char* (*problemWith)(const ImageBuffer&)) {
    const bool loaded = TgaLoad(path, picture);
    const char* problem = loaded ? problemWith(picture->image) : nullptr;
    if (loaded && problem == nullptr && picture->image.pixels != nullptr) {
        return;
    }
    if (problem != nullptr) {
        std::fprintf(stderr, "Logo part: %s is %u x %u pixels, %s\n", path,
                     unsigned(picture->image.width), unsigned(picture->image.height), problem);
    }
    TgaFree(picture);
    delete picture;
    picture = nullptr;
}

void DropPicture(TgaImage*& picture) {
    if (picture != nullptr) {
        TgaFree(picture);
        delete picture;
        picture = nullptr;
    }
}

} // namespace

LogoPart::LogoPart(int param1, int param2) : DemoPart(param1, param2) {}

LogoPart::~LogoPart() {
    delete logoTexture;
    delete tunnelTexture;
    DropPicture(logoPicture);
    DropPicture(bumpPicture);
    delete timer;
}

void LogoPart::Init(int, int) {
    timer = new HiResTimer;
    logoTexture = new Texture;
    tunnelTexture = new Texture;
    logoPicture = new TgaImage;
    bumpPicture = new TgaImage;
    TgaInit(logoPicture);
    TgaInit(bumpPicture);

    LoadOrDrop(kLogoFile, logoPicture, LogoProblem);
    LoadOrDrop(kBumpFile, bumpPicture, TunnelProfileProblem);

    // Without a logo the zeroed store goes up: black, which the tiles' blending adds
    // nothing with.
    if (logoPicture != nullptr) {
        const ImageBuffer& picture = logoPicture->image;
        std::memcpy(logoTexture->output[0], picture.pixels,
                    std::size_t(picture.width) * picture.height * sizeof(u32));
    }
    // The size goes in before the swap, so that every pixel of a logo larger than
    // 256 x 256 reaches OpenGL in the same byte order, as the font's do.
    if (logoPicture != nullptr) {
        logoTexture->width = logoPicture->image.width;
        logoTexture->height = logoPicture->image.height;
    }
    logoTexture->SwapRedBlue();
    logoTexture->Upload();

    tunnelTexture->SetScript(BlueWhitePlasmaScript);
    tunnelTexture->Generate();

    for (int i = 0; i < kGridPoints; ++i) {
        for (int j = 0; j < kGridPoints; ++j) {
            motion.tileGrid[i][j].x = (40.0f - -40.0f) * float(i) / 31.0f + -40.0f;
            motion.tileGrid[i][j].y = (40.0f - -40.0f) * float(j) / 31.0f + -40.0f;
        }
    }

    for (int n = 0; n < kSineSteps; ++n) {
        sineTable[n] = float(std::sin(double(float(n) * kTwoPi / float(kSineSteps))));
    }

    gl::Fogi(GL_FOG_MODE, GL_EXP2);
    gl::Hint(GL_FOG_HINT, GL_NICEST);
    gl::Fogf(GL_FOG_START, 0.0f);
    gl::Fogf(GL_FOG_END, 5.0f);

    for (int m = 0; m < kTunnelSteps; ++m) {
        if (bumpPicture == nullptr) {
            tunnelRadius[m] = kPlainTunnelRadius;
            continue;
        }
        const u32 pixel = bumpPicture->image.pixels[1 + kBumpRowPixels * (m + 1)];
        tunnelRadius[m] = float(pixel >> 16 & 0xFFu) / 100.0f;
    }
}

void LogoPart::Start() {
    timer->Start();
}

void LogoPart::SaveMotion(MotionTape& tape) const {
    tape.Put(motion);
}

void LogoPart::RestoreMotion(MotionTape& tape) {
    tape.Take(motion);
}

bool LogoPart::Render(int, float) {
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float a = timer->GetSeconds() - 81.0f;
    const float b = timer->GetSeconds() - 91.0f;
    if (a > 5.0f) {
        motion.sinkSpeed = kSinkPerFrame;
    }

    DrawTiles(a, b);
    DrawTunnel();
    DrawCentreSquare();

    motion.frameCount += 1;
    motion.tunnelScroll -= 0.01f;
    return true;
}

void LogoPart::DrawTiles(float a, float b) {
    const float turn = 3.0f * a;
    float depth = -50.0f - 10.0f * a;
    if (depth < -300.0f) {
        depth = -300.0f;
    }

    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    gl::Enable(GL_BLEND);
    gl::Disable(GL_LIGHTING);
    gl::LoadIdentity();
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_FRONT);
    gl::Translatef(0.0f, 172.0f - 5.0f * b, depth);
    gl::Rotatef(-90.0f - turn, 1.0f, 0.0f, 0.0f);
    logoTexture->Bind();

    gl::Begin(GL_QUADS);
    for (int i = 0; i < kTiles; ++i) {
        for (int j = 0; j < kTiles; ++j) {
            float& height = motion.tileGrid[i][j].height;
            if (motion.frameCount < 1) {
                height = float(rng::rand()) / 32768.0f * 10.0f;
            }
            const float x0 = motion.tileGrid[i][j].x;
            const float x1 = motion.tileGrid[i + 1][j].x;
            const float y0 = motion.tileGrid[i][j].y;
            const float y1 = motion.tileGrid[i][j + 1].y;
            const float z = height - 200.0f;
            const float s0 = float(i) / kTileSpan;
            const float s1 = float(i + 1) / kTileSpan;
            const float t0 = float(j) / kTileSpan;
            const float t1 = float(j + 1) / kTileSpan;
            gl::TexCoord2f(s0, t0);
            gl::Vertex3f(x0, y0, z);
            gl::TexCoord2f(s1, t0);
            gl::Vertex3f(x1, y0, z);
            gl::TexCoord2f(s1, t1);
            gl::Vertex3f(x1, y1, z);
            gl::TexCoord2f(s0, t1);
            gl::Vertex3f(x0, y1, z);
            if (height > 0.0f) {
                height -= motion.sinkSpeed;
            }
        }
    }
    gl::End();
    gl::Disable(GL_CULL_FACE);
}

void LogoPart::DrawTunnel() {
    const GLfloat fogColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl::Fogfv(GL_FOG_COLOR, fogColour);
    gl::Fogf(GL_FOG_DENSITY, 0.05f);
    gl::Enable(GL_FOG);
    gl::LoadIdentity();
    gl::Translatef(0.0f, 0.0f, -50.0f);
    tunnelTexture->Bind();
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);

    // One strip for both layers, never ended between rows: each row's end joins the
    // next row's start, and the outer layer's end the inner layer's start, with thin
    // quads.
    const float s = motion.tunnelScroll;
    struct Layer {
        float inset;  // taken off each radius
        float around; // texture shift around the tunnel
        float along;  // texture shift along it
    };
    const Layer layers[2] = {{0.0f, -s / 4.0f, s}, {0.2f, s / 4.0f, s / 10.0f}};
    gl::Color3f(1.0f, 1.0f, 1.0f);
    gl::Begin(GL_QUAD_STRIP);
    for (const Layer& layer : layers) {
        for (int k = 0; k < kTunnelSteps; ++k) {
            const float z0 = 60.0f * float(k) / 32.0f;
            const float z1 = 60.0f * float(k + 1) / 32.0f;
            for (int m = 0; m < kTunnelSteps; ++m) {
                const float r = tunnelRadius[m] - layer.inset;
                const float px = r * sineTable[RingSineX(m)];
                const float py = r * sineTable[RingSineY(m)];
                const float u = float(m) / 31.0f + layer.around;
                gl::TexCoord2f(u, float(k) / 31.0f + layer.along);
                gl::Vertex3f(px, py, z0);
                gl::TexCoord2f(u, float(k + 1) / 31.0f + layer.along);
                gl::Vertex3f(px, py, z1);
            }
        }
    }
    gl::End();
    gl::Disable(GL_FOG);
}

void LogoPart::DrawCentreSquare() {
    gl::Disable(GL_TEXTURE_2D);
    gl::LoadIdentity();
    gl::Translatef(0.0f, 0.0f, -30.0f);
    gl::Begin(GL_QUADS);
    gl::Color3f(1.0f, 1.0f, 1.0f);
    gl::Vertex2f(-5.0f, -5.0f);
    gl::Color3f(1.0f, 1.0f, 1.0f);
    gl::Vertex2f(5.0f, -5.0f);
    gl::Color3f(1.0f, 1.0f, 1.0f);
    gl::Vertex2f(5.0f, 5.0f);
    gl::Color3f(1.0f, 1.0f, 1.0f);
    gl::Vertex2f(-5.0f, 5.0f);
    gl::End();
    gl::Enable(GL_TEXTURE_2D);
}
