#include "parts/LogoPart.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image/Tga.h"
#include "image/TgaFixtures.h"
#include "platform/Counter.h"
#include "support/HeadlessGl.h"
#include "support/Png.h"
#include "texture/Random.h"
#include "texture/Texture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr i64 kTicksPerSecond = 1000; // show times to the millisecond, exact as floats
constexpr int kTileDraws = 31 * 31;

struct Argb {
    u8 a, r, g, b;
};

// A 32-bit top-down TGA whose pixel (x, y) is pixelOf(x, y), row 0 at the top.
std::vector<u8> TgaOf(int w, int h, const std::function<Argb(int, int)>& pixelOf) {
    std::vector<u8> bytes;
    bytes.reserve(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Argb p = pixelOf(x, y);
            bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
        }
    }
    return MakeTga(2, u16(w), u16(h), 32, 0x28, "", bytes);
}

// Red of bump pixel (x, y): different in every column and row the profile might be
// read from by mistake.
u8 BumpRed(int x, int y) {
    return u8(5 * y + x);
}

std::vector<u8> BumpTga(int w, int h) {
    return TgaOf(w, h, [](int x, int y) { return Argb{0xFF, BumpRed(x, y), 0x77, 0xEE}; });
}

// The state the window's set-up leaves and the projection the DNA part leaves.
void ShowLikeState() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 3000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor4f(1, 1, 1, 0.5f);
}

// The generator's state after `draws` draws from `seed`.
u32 StateAfter(u32 seed, int draws) {
    rng::srand(seed);
    for (int i = 0; i < draws; ++i) {
        rng::rand();
    }
    return rng::detail::state;
}

// The seed whose first draw is `value`: the generator's step inverted.
u32 SeedForFirstDraw(int value) {
    const u32 multiplier = 214013u;
    u32 inverse = multiplier; // Newton's iteration doubles the correct low bits each step
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - multiplier * inverse;
    }
    return ((u32(value) << 16) - 2531011u) * inverse;
}

class LogoPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        platform::UseVirtualCounter(kTicksPerSecond);
        platform::SetVirtualCounter(0);
        ShowLikeState();
    }

    void TearDown() override {
        if (!savedDir.empty()) {
            std::filesystem::current_path(savedDir);
        }
        platform::UseRealCounter();
    }

    // Runs the part from a data folder of its own holding only the given files
    // (name, bytes); the build's data/ otherwise.
    void UseData(const std::vector<std::pair<std::string, std::vector<u8>>>& files) {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::filesystem::path dir = TestOutputPath("logo-part-" + test);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        for (const auto& [name, bytes] : files) {
            WriteBytes((dir / "data" / name).string(), bytes);
        }
        if (savedDir.empty()) {
            savedDir = std::filesystem::current_path();
        }
        std::filesystem::current_path(dir);
    }

    void InitAndStart(LogoPart& part) {
        part.Init(0, 0);
        platform::SetVirtualCounter(0);
        part.Start();
    }

    bool RenderAt(LogoPart& part, double seconds) {
        platform::SetVirtualCounter(i64(seconds * kTicksPerSecond + 0.5));
        const bool result = part.Render(0, float(seconds));
        glFinish();
        return result;
    }

    static std::vector<float> Heights(const LogoPart& part) {
        std::vector<float> heights;
        for (int i = 0; i < LogoPart::kGridPoints; ++i) {
            for (int j = 0; j < LogoPart::kGridPoints; ++j) {
                heights.push_back(part.Grid(i, j).height);
            }
        }
        return heights;
    }

    HeadlessGl gl{kWidth, kHeight};
    std::filesystem::path savedDir;
};

TEST_F(LogoPartTest, LeavesBlendingOnFogAndCullingOffTexturingOnAndLightingOff) {
    LogoPart part(0, 0);
    InitAndStart(part);
    GLint fogMode = 0, fogHint = 0;
    glGetIntegerv(GL_FOG_MODE, &fogMode);
    glGetIntegerv(GL_FOG_HINT, &fogHint);
    EXPECT_EQ(fogMode, GL_EXP2);
    EXPECT_EQ(fogHint, GL_NICEST);

    for (double t : {81.45, 86.5, 98.9}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        // What the scene renderers and other parts may have left on.
        glEnable(GL_LIGHTING);
        glEnable(GL_CULL_FACE);
        glEnable(GL_FOG);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ZERO);
        EXPECT_TRUE(RenderAt(part, t));

        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_ONE);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_COLOR);
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        GLint cullFace = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
        EXPECT_EQ(cullFace, GL_FRONT);
        GLfloat colour[4] = {}, fogColour[4] = {}, density = 0;
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetFloatv(GL_FOG_COLOR, fogColour);
        glGetFloatv(GL_FOG_DENSITY, &density);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(colour[c], 1.0f) << c;
            EXPECT_EQ(fogColour[c], 1.0f) << c;
        }
        EXPECT_EQ(density, 0.05f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_EQ(part.FrameCount(), 3);
    EXPECT_FLOAT_EQ(part.TunnelScroll(), -0.03f);
}

TEST_F(LogoPartTest, FirstFrameDrawsEveryTileHeightOnceInRowOrder) {
    LogoPart part(0, 0);
    InitAndStart(part);
    const u32 seed = 4242;
    rng::srand(seed);
    RenderAt(part, 81.45);
    const u32 after = rng::detail::state;
    EXPECT_EQ(part.FrameCount(), 1);
    EXPECT_EQ(after, StateAfter(seed, kTileDraws));

    rng::srand(seed);
    for (int i = 0; i < LogoPart::kGridPoints; ++i) {
        for (int j = 0; j < LogoPart::kGridPoints; ++j) {
            const float height = part.Grid(i, j).height;
            if (i == LogoPart::kTiles || j == LogoPart::kTiles) {
                EXPECT_EQ(height, 0.0f) << i << "," << j; // the far edge carries no tile
                continue;
            }
            EXPECT_EQ(height, float(rng::rand()) / 32768.0f * 10.0f) << i << "," << j;
            EXPECT_GE(height, 0.0f);
            EXPECT_LT(height, 10.0f);
        }
    }

    // Later frames draw nothing more and, before 86 s, keep every height.
    rng::detail::state = after;
    const std::vector<float> drawn = Heights(part);
    RenderAt(part, 82.0);
    RenderAt(part, 85.9);
    EXPECT_EQ(rng::detail::state, after);
    EXPECT_EQ(Heights(part), drawn);
    EXPECT_EQ(part.FrameCount(), 3);
}

TEST_F(LogoPartTest, TilesSinkByFiveHundredthsAFrameOnceMoreThanFiveSecondsIn) {
    LogoPart part(0, 0);
    InitAndStart(part);
    rng::srand(77);
    RenderAt(part, 81.45);
    struct Frame {
        double t;
        bool sinks;
    };
    const Frame frames[] = {
        {85.0, false},  {86.0, false}, // a = 5 exactly: not yet
        {86.001, true}, {86.5, true},
        {84.0, true}, // once set, the sinking speed stays whatever the clock says
    };
    std::vector<float> heights = Heights(part);
    for (const Frame& f : frames) {
        SCOPED_TRACE("t = " + std::to_string(f.t));
        RenderAt(part, f.t);
        EXPECT_EQ(part.SinkSpeed(), f.sinks ? 0.05f : 0.0f);
        for (float& h : heights) {
            if (f.sinks && h > 0.0f) {
                h -= 0.05f;
            }
        }
        EXPECT_EQ(Heights(part), heights);
    }
    // 10 / 0.05 frames bring the highest tile down; every tile then rests at 0 or
    // less than one step below it.
    for (int frame = 0; frame < 200; ++frame) {
        RenderAt(part, 90.0);
    }
    const std::vector<float> settled = Heights(part);
    for (float h : settled) {
        EXPECT_LE(h, 0.0f);
        EXPECT_GT(h, -0.05f);
    }
    RenderAt(part, 95.0);
    EXPECT_EQ(Heights(part), settled);
}

TEST_F(LogoPartTest, ATileAtThreeHundredthsGoesToMinusTwoHundredthsAndStays) {
    LogoPart part(0, 0);
    InitAndStart(part);
    rng::srand(SeedForFirstDraw(98)); // tile (0, 0) is drawn first
    RenderAt(part, 81.45);
    EXPECT_FLOAT_EQ(part.Grid(0, 0).height, 0.0299072266f);
    RenderAt(part, 87.0);
    EXPECT_FLOAT_EQ(part.Grid(0, 0).height, -0.0200927742f);
    for (double t : {88.0, 92.0, 98.9}) {
        RenderAt(part, t);
        EXPECT_FLOAT_EQ(part.Grid(0, 0).height, -0.0200927742f) << t;
    }
}

TEST_F(LogoPartTest, TablesHoldTheGridTheSinglePrecisionSineAndColumnOneOfTheBumpRows) {
    UseData({{"bump.tga", BumpTga(256, 33)}});
    LogoPart part(0, 0);
    InitAndStart(part);

    // Computed in single precision: in double, x(15) would round to -1.29032254.
    struct GridCase {
        int i;
        float x;
    };
    for (const GridCase& c : {GridCase{0, -40.0f},
                              {1, -37.4193535f},
                              {15, -1.29032135f},
                              {30, 37.4193573f},
                              {31, 40.0f}}) {
        EXPECT_EQ(part.Grid(c.i, 7).x, c.x) << c.i;
        EXPECT_EQ(part.Grid(7, c.i).y, c.x) << c.i;
    }

    // 2 pi rounded to single precision leaves sin(pi) just below 0, not at 1.2e-16.
    struct SineCase {
        int n;
        float value;
    };
    for (const SineCase& c : {SineCase{0, 0.0f},
                              {128, 0.707106769f},
                              {256, 1.0f},
                              {512, -8.74227766e-08f},
                              {768, -1.0f},
                              {1023, -0.00613572728f}}) {
        EXPECT_FLOAT_EQ(part.Sine(c.n), c.value) << c.n;
    }

    for (int m = 0; m < LogoPart::kTunnelSteps; ++m) {
        EXPECT_EQ(part.TunnelRadius(m), float(BumpRed(1, m + 1)) / 100.0f) << m;
    }
    EXPECT_EQ(part.TunnelRadius(0), 0.06f);
    EXPECT_EQ(part.TunnelRadius(31), 1.61f);
}

TEST(LogoPartRing, XStepsAroundInThirtyOnePartsAndYInThirtyTwo) {
    struct Case {
        int m, x, y;
    };
    // x: 1024 m / 31 rounded down, so m = 31 gives 1024, which wraps to m = 0's angle;
    // y: a quarter turn ahead in 32 steps, so m = 31 is 31/32 of the way round.
    const Case cases[] = {
        {0, 0, 256}, {1, 33, 288}, {8, 264, 512}, {24, 792, 0}, {30, 990, 192}, {31, 0, 224},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogoPart::RingSineX(c.m), c.x) << c.m;
        EXPECT_EQ(LogoPart::RingSineY(c.m), c.y) << c.m;
    }
}

// The radii are read from pixels 1 + 256 * (m + 1) of the picture taken as rows of
// 256 pixels: any picture with rows at least that wide holding 33 such rows gives
// them, wherever they fall in its own rows.
TEST_F(LogoPartTest, ABumpPictureWithoutThirtyThreeRowsOf256PixelsGivesRadiiOfTwo) {
    struct Case {
        const char* what;
        std::vector<u8> bytes; // empty: no file
        bool used;
        const char* says; // after "Logo part: data/bump.tga is W x H pixels, "
    };
    const Case cases[] = {
        {"256 x 33", BumpTga(256, 33), true, nullptr},
        {"256 x 64", BumpTga(256, 64), true, nullptr},
        {"512 x 40", BumpTga(512, 40), true, nullptr},
        {"300 x 29", BumpTga(300, 29), true, nullptr}, // 8700 pixels of the 8448 read
        {"256 x 32", BumpTga(256, 32), false, "fewer pixels than 33 rows of 256"},
        {"512 x 16", BumpTga(512, 16), false, "fewer pixels than 33 rows of 256"},
        {"255 x 33", BumpTga(255, 33), false, "narrower than 256 pixels"},
        {"0 x 256", BumpTga(0, 256), false, "an empty picture"},
        {"not a true-colour TGA", MakeTga(10, 256, 33, 32, 0x28, "", {}), false, nullptr},
        {"missing", {}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::vector<u8>>> files;
        if (!c.bytes.empty()) {
            files.push_back({"bump.tga", c.bytes});
        }
        UseData(files);
        auto* part = new LogoPart(0, 0);
        testing::internal::CaptureStderr();
        InitAndStart(*part);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, c.says == nullptr ? std::string()
                                          : "Logo part: data/bump.tga is " + std::string(c.what) +
                                                " pixels, " + c.says + "\n");
        EXPECT_EQ(part->BumpPicture() != nullptr, c.used);
        const int width = c.used ? part->BumpPicture()->image.width : 256;
        for (int m = 0; m < LogoPart::kTunnelSteps; ++m) {
            const int at = 1 + 256 * (m + 1);
            const float expected = c.used ? float(BumpRed(at % width, at / width)) / 100.0f : 2.0f;
            EXPECT_EQ(part->TunnelRadius(m), expected) << m;
        }
        EXPECT_TRUE(RenderAt(*part, 90.0));
        DemoPart* base = part;
        delete base; // a released picture must not be freed again
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

struct UploadedTexture {
    int width = 0, height = 0;
    std::vector<u8> bytes; // R, G, B, A
};

UploadedTexture ReadTexture(const Texture& texture) {
    UploadedTexture up;
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &up.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &up.height);
    up.bytes.resize(std::size_t(up.width) * up.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, up.bytes.data());
    return up;
}

TEST_F(LogoPartTest, TheLogoGoesUpInRgbOrderOverAllItsPixelsOrBlackWithoutIt) {
    // Every logo pixel is red 0x30, green 0x20, blue 0x10, alpha 0x40.
    const auto logo = [](int w, int h) {
        return TgaOf(w, h, [](int, int) { return Argb{0x40, 0x30, 0x20, 0x10}; });
    };
    struct Case {
        const char* what;
        std::vector<u8> bytes; // empty: no file
        bool used;
        int width, height;
        const char* says; // what the part says on standard error
    };
    const Case cases[] = {
        {"64 x 64", logo(64, 64), true, 64, 64, ""},
        {"256 x 256", logo(256, 256), true, 256, 256, ""},
        // Larger than the texture's own 256 x 256: swapped all over, as the font is.
        {"512 x 256", logo(512, 256), true, 512, 256, ""},
        {"1024 x 512, more than a store", logo(1024, 512), false, 256, 256,
         "Logo part: data/logo.tga is 1024 x 512 pixels, more than a texture holds\n"},
        {"0 x 256, empty", logo(0, 256), false, 256, 256,
         "Logo part: data/logo.tga is 0 x 256 pixels, an empty picture\n"},
        {"missing", {}, false, 256, 256, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::vector<u8>>> files;
        if (!c.bytes.empty()) {
            files.push_back({"logo.tga", c.bytes});
        }
        UseData(files);
        auto* part = new LogoPart(0, 0);
        testing::internal::CaptureStderr();
        InitAndStart(*part);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.says);
        EXPECT_EQ(part->LogoPicture() != nullptr, c.used);
        const UploadedTexture up = ReadTexture(*part->LogoTexture());
        ASSERT_EQ(up.width, c.width);
        ASSERT_EQ(up.height, c.height);
        const int pixels = up.width * up.height;
        // The file's red 0x30 reaches OpenGL as red in every pixel; black without a logo.
        const u8 expected[4] = {u8(c.used ? 0x30 : 0), u8(c.used ? 0x20 : 0), u8(c.used ? 0x10 : 0),
                                u8(c.used ? 0x40 : 0)};
        int wrong = 0;
        for (int p = 0; p < pixels; ++p) {
            const u8* rgba = &up.bytes[std::size_t(p) * 4];
            if (std::memcmp(rgba, expected, 4) != 0) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(RenderAt(*part, 90.0));
        DemoPart* base = part;
        delete base;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(LogoPartTest, WithoutItsPicturesThePartStillDrawsTheTunnelAndTheWhiteSquare) {
    UseData({});
    LogoPart part(0, 0);
    InitAndStart(part);
    EXPECT_EQ(part.LogoPicture(), nullptr);
    EXPECT_EQ(part.BumpPicture(), nullptr);
    rng::srand(1);
    for (double t : {81.45, 90.0}) {
        EXPECT_TRUE(RenderAt(part, t));
    }
    const std::vector<u32> frame = ReadFramebufferRgba(kWidth, kHeight);
    WriteRgbPng(TestOutputPath("logo_part_without_pictures.png"), frame, kWidth, kHeight, true);
    // The square, 30 units in front of the eye, shows where the tunnel's walls (radius
    // 2 here) do not stand before it: white whatever is behind it.
    for (int dx : {-20, 0, 20}) {
        for (int dy : {-20, 0, 20}) {
            const u32 p = frame[std::size_t(kHeight / 2 + dy) * kWidth + kWidth / 2 + dx];
            EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << dx << "," << dy;
        }
    }
    // The tunnel fills the rest of the picture: nothing is left at the black clear colour.
    int black = 0;
    for (u32 p : frame) {
        if ((p & 0xFFFFFFu) == 0) {
            ++black;
        }
    }
    EXPECT_EQ(black, 0);
}

} // namespace
