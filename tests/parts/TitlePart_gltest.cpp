#include "parts/TitlePart.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "image/Tga.h"
#include "platform/Counter.h"
#include "scene/BitmapFont.h"
#include "support/HeadlessGl.h"
#include "support/Png.h"
#include "texture/Random.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr i64 kTicksPerSecond = 1000000;
constexpr u32 kWhite = 0xFFFFFFFFu;

// The part with its state in view, and a frame at an exact time of the test's choosing.
class ObservedTitle : public TitlePart {
public:
    ObservedTitle() : TitlePart(0, 0) {}
    using TitlePart::DrawFrame;

    const Particle& First(int i) const { return motion.firstPool[i]; }
    const Particle& Second(int i) const { return motion.secondPool[i]; }
    float Phase() const { return motion.emitterPhase; }
    bool HasCubePicture() const { return cubePicture != nullptr; }
    GLuint CubeMapName() const { return cubeMap->glName; }
    GLuint FontName() const { return font->texture != nullptr ? font->texture->glName : 0; }
};

GLint Integer(GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

std::vector<double> Matrix(GLenum which) {
    std::vector<double> m(16);
    glGetDoublev(which, m.data());
    return m;
}

bool AllWhite(const std::vector<u32>& frame) {
    for (u32 p : frame) {
        if (p != kWhite) {
            return false;
        }
    }
    return true;
}

// The generator advanced by count draws from state.
u32 StateAfterDraws(u32 state, int count) {
    const u32 saved = rng::detail::state;
    rng::detail::state = state;
    for (int i = 0; i < count; ++i) {
        rng::rand();
    }
    const u32 result = rng::detail::state;
    rng::detail::state = saved;
    return result;
}

// The window's state as the show leaves it before the first frame: the band viewport
// and the settings of its GL initialisation.
class TitlePartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        glViewport(0, 100, kWidth, kHeight - 180);
        glEnable(GL_TEXTURE_2D);
        glShadeModel(GL_SMOOTH);
        glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        platform::UseVirtualCounter(kTicksPerSecond);
        platform::SetVirtualCounter(0);
    }
    void TearDown() override { platform::UseRealCounter(); }

    std::unique_ptr<ObservedTitle> MakePart() {
        auto part = std::make_unique<ObservedTitle>();
        part->Init(0, 0);
        part->Start();
        return part;
    }

    // A frame as the show draws it: the part reads the stopwatch.
    static void RenderAt(TitlePart& part, double seconds) {
        platform::SetVirtualCounter(std::llround(seconds * double(kTicksPerSecond)));
        part.Render(0, 0.0f);
    }

    static std::vector<u32> Frame() { return ReadFramebufferRgba(kWidth, kHeight); }

    HeadlessGl gl{kWidth, kHeight};
};

TEST_F(TitlePartTest, LeavesItsStateForTheNextFrameAndPart) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 900.0);
    const std::vector<double> projection = Matrix(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_MODELVIEW);

    auto part = MakePart();
    ASSERT_NE(part->FontName(), 0u) << "the show's font did not load";
    for (double t : {1.0, 12.0, 20.0, 27.35, 27.5, 34.0, 50.0, 65.25}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        RenderAt(*part, t);
        const bool late = t > 27.4;
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), !late);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
        const std::vector<double> got = Matrix(GL_PROJECTION_MATRIX);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(got[i], projection[i], 1e-9) << "element " << i;
        }
        // The last object drawn: the cubes late on, a text before.
        EXPECT_EQ(GLuint(Integer(GL_TEXTURE_BINDING_2D)),
                  late ? part->CubeMapName() : part->FontName());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// Each case is the first frame of a part of its own, so the frames differ only in
// what the time decides.
struct Window {
    const char* what;
    double at;    // the bound itself: the text is not drawn
    double after; // just past it: the text is drawn
};

TEST_F(TitlePartTest, TextsAreNotDrawnOnTheBoundsOfTheirWindows) {
    const Window windows[] = {
        {"Presents from 6 s, entering at x = 610", 6.0, std::nextafter(6.0, 7.0)},
        {"the scroll text from 33 s, at x = 530", 33.0, std::nextafter(33.0, 34.0)},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        auto atBound = MakePart();
        atBound->DrawFrame(w.at);
        const std::vector<u32> bound = Frame();
        auto justAfter = MakePart();
        justAfter->DrawFrame(w.after);
        EXPECT_NE(bound, Frame()) << "the text was drawn on its bound too";
    }
}

struct FlashCase {
    double t;
    bool flash;
    bool fountains;
};

TEST_F(TitlePartTest, FlashAndFountainsKeepToStrictBounds) {
    const FlashCase cases[] = {
        {27.3, false, false},
        {27.35, true, false},
        {std::nextafter(27.4, 27.0), true, false},
        {27.4, false, false},
        {std::nextafter(27.4, 28.0), false, true},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        auto part = MakePart();
        part->DrawFrame(c.t - 0.5);
        part->DrawFrame(c.t);
        EXPECT_EQ(AllWhite(Frame()), c.flash);
        // The fountains turn depth testing off and the cubes leave their texture bound.
        EXPECT_EQ(!glIsEnabled(GL_DEPTH_TEST), c.fountains);
        EXPECT_EQ(GLuint(Integer(GL_TEXTURE_BINDING_2D)) == part->CubeMapName(), c.fountains);
    }
}

// The stopwatch reads single precision and the part widens it: the reading nearest
// 27.4 s lies just below 27.4 and still flashes; the next one up starts the fountains.
TEST_F(TitlePartTest, StopwatchReadingsAroundTheFlashEndAreWidenedNotRounded) {
    const float below = 27.4f;
    ASSERT_LT(double(below), 27.4);
    const float above = std::nextafter(below, 28.0f);
    auto part = MakePart();
    RenderAt(*part, double(below));
    EXPECT_TRUE(AllWhite(Frame()));
    RenderAt(*part, double(above));
    EXPECT_FALSE(AllWhite(Frame()));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(TitlePartTest, FlashFrameIsWhiteEverywhere) {
    auto part = MakePart();
    for (double t : {27.0, 27.2, 27.35}) {
        RenderAt(*part, t);
    }
    const std::vector<u32> frame = Frame();
    EXPECT_TRUE(AllWhite(frame));
    WriteRgbPng(TestOutputPath("title_flash.png"), frame, kWidth, kHeight, true);
}

// On the first frame past 14 s the cards take their place from the frame before. From
// a frame at 1 s that place is far off screen; from one at 14.4 s "Tovrel" is in view.
// Positions taken from the current frame would make the two pictures the same.
TEST_F(TitlePartTest, FirstNameCardFrameSlidesFromThePreviousFrame) {
    auto fromEarly = MakePart();
    fromEarly->DrawFrame(1.0);
    fromEarly->DrawFrame(14.5);
    const std::vector<u32> early = Frame();
    auto fromLate = MakePart();
    fromLate->DrawFrame(14.4);
    fromLate->DrawFrame(14.5);
    const std::vector<u32> late = Frame();
    EXPECT_NE(early, late);
    WriteRgbPng(TestOutputPath("title_cards_from_14_4.png"), late, kWidth, kHeight, true);
}

TEST_F(TitlePartTest, PoolsDrawFromTheGeneratorInTheirOrder) {
    // The textures are made first; their operators move the generator too.
    rng::srand(12345);
    {
        Texture scratch;
        for (const u8* script : {PaleBluePlasmaScript, SlatePlasmaScript, SoftSpotScript}) {
            scratch.SetScript(script);
            scratch.Generate();
        }
    }
    const u32 beforePools = rng::detail::state;
    struct Expected {
        float fade, vx, vy, vz, gx;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < 2 * TitlePart::kPoolSize; ++i) {
        Expected e;
        e.fade = float(rng::rand() % 100) / 1000.0f + 0.004f;
        e.vx = float(rng::rand() % 50 - 26) * 20.0f;
        e.vy = float(rng::rand() % 50 - 26) * 20.0f;
        e.vz = float(rng::rand() % 50 - 26) * 20.0f;
        e.gx = float(((rng::rand() % 2000) * 0.001 - 1.0) / 5.0);
        expected.push_back(e);
    }

    rng::srand(12345);
    auto part = MakePart();
    EXPECT_EQ(rng::detail::state, StateAfterDraws(beforePools, 5 * 2 * TitlePart::kPoolSize));
    for (int i = 0; i < 2 * TitlePart::kPoolSize; ++i) {
        SCOPED_TRACE("particle " + std::to_string(i));
        const bool first = i < TitlePart::kPoolSize;
        const TitlePart::Particle& p =
            first ? part->First(i) : part->Second(i - TitlePart::kPoolSize);
        const Expected& e = expected[std::size_t(i)];
        EXPECT_EQ(p.life, 1.0f);
        EXPECT_FLOAT_EQ(p.fade, e.fade);
        EXPECT_EQ(p.velocity.x, e.vx);
        EXPECT_EQ(p.velocity.y, e.vy);
        EXPECT_EQ(p.velocity.z, e.vz);
        EXPECT_FLOAT_EQ(p.gravity.x, e.gx);
        EXPECT_EQ(p.gravity.y, first ? -1.0f : 1.0f);
        EXPECT_EQ(p.gravity.z, 0.0f);
        EXPECT_EQ(p.position.x, 0.0f);
        EXPECT_EQ(p.position.y, 0.0f);
        EXPECT_EQ(p.position.z, 0.0f);
        EXPECT_EQ(p.red, 0.5f);
        EXPECT_EQ(p.green, 0.5f);
        EXPECT_EQ(p.blue, 0.7f);
    }
}

// A particle whose life ran out starts again at rest at the emitter (the second pool at
// its mirror image) with one fresh draw for its fade; none can on the very first call.
TEST_F(TitlePartTest, ParticlesAreRebornAtTheEmitterWithOneDrawEach) {
    auto part = MakePart();
    int reborn = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const double a = part->Phase();
        const u32 before = rng::detail::state;
        part->DrawFrame(27.5 + frame / 60.0);
        int count = 0;
        for (int pool = 0; pool < 2; ++pool) {
            for (int i = 0; i < TitlePart::kPoolSize; ++i) {
                const TitlePart::Particle& p = pool == 0 ? part->First(i) : part->Second(i);
                if (p.life != 1.0f) {
                    continue;
                }
                SCOPED_TRACE("frame " + std::to_string(frame) + ", pool " + std::to_string(pool) +
                             ", particle " + std::to_string(i));
                ++count;
                const double sign = pool == 0 ? 1.0 : -1.0;
                const double side = sign * (1.0 / a + std::cos(2 * a) + std::sin(2 * a));
                const double slack = 1e-4 * std::max(1.0, std::fabs(side)); // float rounding
                EXPECT_NEAR(p.position.x, side, slack);
                EXPECT_NEAR(p.position.y, sign * (std::sin(a) + std::cos(2 * a)), 1e-5);
                EXPECT_NEAR(p.position.z, side, slack);
                EXPECT_EQ(p.velocity.x, 0.0f);
                EXPECT_EQ(p.velocity.y, 0.0f);
                EXPECT_EQ(p.velocity.z, 0.0f);
                EXPECT_GE(p.fade, 0.003f);
                EXPECT_LE(p.fade, 0.1025f);
            }
        }
        if (frame == 0) {
            EXPECT_EQ(count, 0);
        }
        EXPECT_EQ(rng::detail::state, StateAfterDraws(before, count)) << "frame " << frame;
        reborn += count;
    }
    EXPECT_GT(reborn, 200) << "every particle lives at most about 250 frames";
}

// The show's working directory with a cube map picture of the test's choosing (or
// none) beside the real font.
class TitlePartCubeMapTest : public TitlePartTest {
protected:
    void SetUp() override {
        TitlePartTest::SetUp();
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(TestOutputPath("title_" + test));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::copy_file(fs::path(BREVANTI_BINARY_DIR) / "data" / "Font.fnt",
                      dir / "data" / "Font.fnt");
        previous = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(previous);
        TitlePartTest::TearDown();
    }

    // A 32-bit top-down picture of w x h pixels, each pixel's file bytes b, g, r, a.
    void WriteCubeMap(int w, int h, u8 imageType = 2) {
        FILE* file = std::fopen("data/cube_map.tga", "wb");
        ASSERT_NE(file, nullptr);
        const u8 header[18] = {0, 0, imageType, 0,     0,          0,     0,          0,  0,
                               0, 0, 0,         u8(w), u8(w >> 8), u8(h), u8(h >> 8), 32, 0x28};
        std::fwrite(header, 1, sizeof header, file);
        const u8 pixel[4] = {0x10, 0x20, 0x30, 0x40};
        for (long i = 0; i < long(w) * h; ++i) {
            std::fwrite(pixel, 1, sizeof pixel, file);
        }
        std::fclose(file);
    }

    static std::vector<u8> CubeTexels(const ObservedTitle& part, int* w, int* h) {
        glBindTexture(GL_TEXTURE_2D, part.CubeMapName());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, h);
        std::vector<u8> texels(std::size_t(*w) * std::size_t(*h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    // The cubes drawn over a few frames, then the part deleted: nothing may touch a
    // picture record that was released.
    static void PlayAndDelete(std::unique_ptr<ObservedTitle> part) {
        for (double t : {27.5, 30.0, 45.0}) {
            RenderAt(*part, t);
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        part.reset();
    }

    fs::path dir;
    fs::path previous;
};

struct Unusable {
    const char* what;
    int width, height;
    u8 imageType;
    bool write;
    const char* says; // on standard error; the reader's own words go elsewhere
};

TEST_F(TitlePartCubeMapTest, UnusablePictureLeavesBlackGlass) {
    const Unusable cases[] = {
        {"missing", 0, 0, 2, false, ""},
        {"run-length encoded", 4, 4, 10, true, ""},
        {"larger than a texture store", 1024, 512, 2, true,
         "Title: data/cube_map.tga is 1024 x 512 pixels, more than a texture holds\n"},
        {"no pixels", 0, 16, 2, true,
         "Title: data/cube_map.tga is 0 x 16 pixels, an empty picture\n"},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("data/cube_map.tga");
        if (c.write) {
            WriteCubeMap(c.width, c.height, c.imageType);
        }
        testing::internal::CaptureStderr();
        auto part = MakePart();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.says);
        EXPECT_FALSE(part->HasCubePicture());
        int w = 0, h = 0;
        const std::vector<u8> texels = CubeTexels(*part, &w, &h);
        EXPECT_EQ(w, 256);
        EXPECT_EQ(h, 256);
        EXPECT_EQ(texels, std::vector<u8>(texels.size(), 0));
        PlayAndDelete(std::move(part));
    }
}

TEST_F(TitlePartCubeMapTest, PictureGoesUpInTheReadersByteOrder) {
    WriteCubeMap(8, 4);
    auto part = MakePart();
    ASSERT_TRUE(part->HasCubePicture());
    int w = 0, h = 0;
    const std::vector<u8> texels = CubeTexels(*part, &w, &h);
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 4);
    // The file's blue, green, red, alpha reach OpenGL as red, green, blue, alpha.
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        ASSERT_EQ(texels[i + 0], 0x10) << i;
        ASSERT_EQ(texels[i + 1], 0x20) << i;
        ASSERT_EQ(texels[i + 2], 0x30) << i;
        ASSERT_EQ(texels[i + 3], 0x40) << i;
    }
    PlayAndDelete(std::move(part));
}

} // namespace
