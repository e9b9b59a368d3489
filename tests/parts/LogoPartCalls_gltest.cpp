// The logo part at the level of its calls over its whole window at 60 frames a
// second: the tiles' plane and heights and their sinking, the two-layer tunnel
// with its inset and scroll, the centre square, the state at each draw and
// Init's fog.

#include "parts/LogoPart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/Tga.h"
#include "support/PartCalls.h"
#include "texture/Random.h"
#include "texture/Texture.h"

using namespace partcalls;

namespace {

constexpr int kFirstFrame = 4884;        // 81.4000015 s
constexpr int kLastFrame = 5939;         // 98.9833 s
// Sinking needs a to be greater than 5, so frame 5160, at exactly 5, still leaves the tiles alone.
constexpr int kFirstSinkingFrame = 5161; // a = 5.0167; frame 5160 has a = 5 exactly

struct Fixture {
    LogoPart* logo = new LogoPart(0, 0);
    RecordedPart run{logo};
    std::vector<GLuint> skins; // logo, tunnel: the textures Init binds, in order
    Fixture() {
        run.Init();
        // What the window and the parts before leave on: texturing, depth testing, lighting.
        for (const GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHTING}) {
            gl::Enable(cap);
        }
        // Successive binds of one texture count once, so binds of 3, 3, 4 would give 3, 4. The
        // texture's name is the second argument, after the target.
        for (const auto& args :
             ArgsOf(run.rec(), gl::Fn::glBindTexture, 0, run.rec().Calls().size())) {
            if (skins.empty() || skins.back() != GLuint(args[1])) {
                skins.push_back(GLuint(args[1]));
            }
        }
    }
};

// Column 1 of rows 1 to 32 of the bump picture, read as rows of 256 pixels: the
// red component over 100.
std::vector<float> TunnelRadii() {
    TgaImage picture;
    TgaInit(&picture);
    // EXPECT is used because ASSERT returns without a value, which a function returning a vector
    // cannot do.
    EXPECT_TRUE(TgaLoad("data/bump.tga", &picture));
    std::vector<float> radii;
    for (int m = 0; m < 32; ++m) {
        // The + 1 skips row 0: m = 0 reads pixel 257 and m = 31 reads pixel 8193.
        const u32 pixel = picture.image.pixels[1 + 256 * (m + 1)];
        // Red sits in bits 16 to 23, so a radius lies between 0 and 2.55; a red of 200 gives 2.0.
        radii.push_back(float((pixel >> 16) & 0xFF) / 100.0f);
    }
    TgaFree(&picture);
    return radii;
}

// A full turn is 1024 steps, so Sine(256) is 1. The angle is worked out in single precision and
// only the sine in double, since the results are compared to within a few float steps.
float Sine(int n) {
    return float(std::sin(double(float(n) * 6.2831855f / 1024.0f)));
}

float Grid(int i) {
    return 80.0f * float(i) / 31.0f - 40.0f;
}

TEST(LogoPartCalls, TilesFloatOnAPlaneThatRecedesTurnsAndSinks) {
    Fixture f;
    ASSERT_EQ(f.skins.size(), 2u);
    float heights[31][31];
    // Read after Init and before the first frame: a draw from the generator in between would shift
    // every expected height.
    u32 seed = rng::detail::state; // the part's first frame draws from here
    for (auto& column : heights) {
        for (float& h : column) {
            // The product is meant to wrap at 32 bits, as the generator's modulus. The loops must
            // also take the tiles in the part's order, column by column.
            seed = seed * 214013u + 2531011u;
            // Fifteen bits of the seed give 0 to 32767, so heights run from 0 to just under 10; a
            // draw of 16384 gives 5.
            h = float(int(seed >> 16 & 0x7FFF)) / 32768.0f * 10.0f;
        }
    }
    f.run.Frames(kFirstFrame, kLastFrame, [&](int n) {
        const gl::Recorder& rec = f.run.rec();
        const float a = float(FrameTime(n)) - 81.0f;
        const float b = float(FrameTime(n)) - 91.0f;
        ASSERT_EQ(rec.Calls()[0].fn, gl::Fn::glClear);
        ASSERT_EQ(rec.Blocks().size(), 3u) << "frame " << n;
        const gl::Block& tiles = rec.Blocks()[0];
        const gl::RecordedState& st = tiles.state;
        ASSERT_EQ(tiles.mode, GLenum(GL_QUADS));
        ASSERT_EQ(tiles.vertices.size(), 31u * 31u * 4u);
        // On the first frame a is 0.4 and the depth -54. The limit of -300 would be met at a = 25,
        // while this window ends near a = 18 at a depth of about -230.
        const float depth = std::max(-300.0f, -50.0f - 10.0f * a);
        // The turn comes first and the move second. At the first frame b is -9.6, which puts the
        // plane's origin at y = 220 with a tilt of -91.2 degrees.
        const gl::Matrix plane = Product({gl::Translation(0, 172.0f - 5.0f * b, depth),
                                          gl::Rotation(-90.0f - 3.0f * a, 1, 0, 0)});
        ASSERT_LT(Distance(st.modelview, plane), 1e-4) << "frame " << n;
        ASSERT_TRUE(st.Enabled(GL_BLEND) && st.Enabled(GL_CULL_FACE) && !st.Enabled(GL_LIGHTING));
        // With the front faces culled, what shows is the tiles' backs.
        ASSERT_EQ(st.cullFace, GLenum(GL_FRONT));
        ASSERT_EQ(st.blendSrc, GLenum(GL_ONE));
        ASSERT_EQ(st.blendDst, GLenum(GL_ONE_MINUS_SRC_COLOR));
        ASSERT_EQ(st.texture, f.skins[0]);
        // Raised tiles lose 0.05 a frame from the first frame past 86 s on.
        const float sink = n >= kFirstSinkingFrame ? 0.05f : 0.0f;
        // Texture coordinates are compared on the first frame alone; the empty list skips that
        // check on later ones.
        const auto coords = n == kFirstFrame ? ArgsOf(rec, gl::Fn::glTexCoord2f, tiles.call,
                                                      BlockEnd(rec, tiles.call))
                                             : std::vector<std::vector<double>>{};
        for (int i = 0; i < 31; ++i) {
            for (int j = 0; j < 31; ++j) {
                float& h = heights[i][j];
                // Tiles are stored column by column with four vertices each, so tile 1,0 starts at
                // vertex 124.
                const int at = (i * 31 + j) * 4;
                const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int c = 0; c < 4; ++c) {
                    const auto& v = tiles.vertices[at + c];
                    ASSERT_FLOAT_EQ(v[0], Grid(i + corner[c][0])) << "tile " << i << "," << j;
                    ASSERT_FLOAT_EQ(v[1], Grid(j + corner[c][1])) << "tile " << i << "," << j;
                    // A frame draws the heights as they were before its own sinking step, so the
                    // comparison precedes the subtraction below.
                    ASSERT_NEAR(v[2], h - 200.0f, 1e-4)
                        << "tile " << i << "," << j << " frame " << n;
                    if (!coords.empty()) {
                        // Positions divide the grid by 31 but texture coordinates by 32, so the
                        // last edge lies at 31/32 and not at 1.
                        ASSERT_FLOAT_EQ(float(coords[at + c][0]), float(i + corner[c][0]) / 32.0f);
                        ASSERT_FLOAT_EQ(float(coords[at + c][1]), float(j + corner[c][1]) / 32.0f);
                    }
                }
                // A tile stops once it is no longer above the plane: 0.02 becomes -0.03 and then
                // stays there.
                if (h > 0.0f) {
                    h -= sink;
                }
            }
        }
    });
    // Every tile ends at or just below the plane: the sinking stops there.
    for (const auto& column : heights) {
        // The tallest tile needs about 200 steps of 0.05, and the window holds 779 frames from the
        // first sinking one, so all have time to settle.
        for (const float h : column) {
            EXPECT_LE(h, 0.0f);
            EXPECT_GT(h, -0.05f);
        }
    }
}

TEST(LogoPartCalls, TunnelLayersInsetScrollAndCentreSquare) {
    Fixture f;
    const std::vector<float> radii = TunnelRadii();
    float scroll = 0.0f;
    f.run.Frames(kFirstFrame, kLastFrame, [&](int n) {
        // The frame draws with the scroll from before its own step: 0 on the first frame, -0.01 on
        // the second.
        const float s = scroll;
        scroll -= 0.01f;
        const gl::Recorder& rec = f.run.rec();
        ASSERT_EQ(rec.Blocks().size(), 3u);
        const gl::Block& tunnel = rec.Blocks()[1];
        const gl::RecordedState& st = tunnel.state;
        ASSERT_EQ(tunnel.mode, GLenum(GL_QUAD_STRIP));
        // Two layers of 32 rings, each with 32 pairs of vertices, make 4096 in a single strip.
        ASSERT_EQ(tunnel.vertices.size(), 2u * 32u * 32u * 2u);
        ASSERT_TRUE(st.Enabled(GL_FOG) && st.Enabled(GL_BLEND) && st.Enabled(GL_TEXTURE_2D));
        ASSERT_EQ(st.Fog(GL_FOG_DENSITY), double(0.05f));
        for (const float c : st.fogColor) {
            ASSERT_EQ(c, 1.0f);
        }
        ASSERT_EQ(st.blendSrc, GLenum(GL_ONE));
        ASSERT_EQ(st.blendDst, GLenum(GL_ONE_MINUS_SRC_COLOR));
        ASSERT_EQ(st.texture, f.skins[1]);
        // The tunnel is 60 units long and starts 50 ahead, so its near end reaches 10 units behind
        // the eye.
        ASSERT_LT(Distance(st.modelview, gl::Translation(0, 0, -50)), 1e-12);
        ASSERT_EQ(st.color[0] + st.color[1] + st.color[2], 3.0f);
        const auto coords =
            ArgsOf(rec, gl::Fn::glTexCoord2f, tunnel.call, BlockEnd(rec, tunnel.call));
        ASSERT_EQ(coords.size(), tunnel.vertices.size());
        // Outer layer, then the inner one 0.2 inside it, in the same strip.
        struct Layer {
            float inset, around, along;
        };
        // The layers turn in opposite directions and the inner one runs at a tenth of the speed.
        // With s = -0.04 the outer is shifted by 0.01 around and -0.04 along, the inner by -0.01
        // and -0.004.
        const Layer layers[2] = {{0.0f, -s / 4, s}, {0.2f, s / 4, s / 10}};
        // Not reset between layers, because the second follows the first in the same list of
        // vertices.
        int v = 0;
        for (const Layer& layer : layers) {
            for (int k = 0; k < 32; ++k) {
                for (int m = 0; m < 32; ++m) {
                    const float r = radii[m] - layer.inset;
                    // x and y step through the sine table differently: x by 1024/31 rounded down,
                    // y by 32 from a quarter turn on. At m = 31 x is back at 0 while y is at 224,
                    // so one shared index would not match.
                    const float px = r * Sine((1024 * m / 31) % 1024);
                    const float py = r * Sine((32 * m + 256) % 1024);
                    // Each point gives two vertices, one on the ring's near side in k and one on
                    // the next, as a quad strip expects.
                    for (int end = 0; end < 2; ++end, ++v) {
                        const auto& p = tunnel.vertices[v];
                        ASSERT_FLOAT_EQ(p[0], px) << "layer inset " << layer.inset << " m " << m;
                        ASSERT_FLOAT_EQ(p[1], py) << "layer inset " << layer.inset << " m " << m;
                        ASSERT_FLOAT_EQ(p[2], 60.0f * float(k + end) / 32.0f);
                        ASSERT_NEAR(coords[v][0], float(m) / 31.0f + layer.around, 1e-5)
                            << "frame " << n << " m " << m;
                        // Depth divides the length by 32 but the texture by 31, so the last ring
                        // ends at 32/31 before the scroll is added.
                        ASSERT_NEAR(coords[v][1], float(k + end) / 31.0f + layer.along, 1e-5)
                            << "frame " << n << " k " << k;
                    }
                }
            }
        }
        const gl::Block& square = rec.Blocks()[2];
        const std::vector<std::array<float, 3>> corners = {
            {-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
        ASSERT_EQ(square.mode, GLenum(GL_QUADS));
        ASSERT_EQ(square.vertices, corners);
        ASSERT_FALSE(square.state.Enabled(GL_TEXTURE_2D) || square.state.Enabled(GL_FOG));
        ASSERT_TRUE(square.state.Enabled(GL_BLEND));
        ASSERT_EQ(square.state.blendSrc, GLenum(GL_ONE));
        ASSERT_EQ(square.state.blendDst, GLenum(GL_ONE_MINUS_SRC_COLOR));
        ASSERT_LT(Distance(square.state.modelview, gl::Translation(0, 0, -30)), 1e-12);
        const auto colours =
            ArgsOf(rec, gl::Fn::glColor3f, square.call, BlockEnd(rec, square.call));
        // A white source makes the destination factor zero, so the square covers whatever is
        // behind it in plain white.
        ASSERT_EQ(colours, (std::vector<std::vector<double>>(4, {1, 1, 1})));
        // Left: texturing back on, fog and culling off, blending on, lighting off,
        // and no projection of its own set.
        const gl::RecordedState& end = rec.State();
        ASSERT_TRUE(end.Enabled(GL_TEXTURE_2D) && end.Enabled(GL_BLEND));
        ASSERT_FALSE(end.Enabled(GL_FOG) || end.Enabled(GL_CULL_FACE) || end.Enabled(GL_LIGHTING));
        // Without a glMatrixMode call the part relies on the modelview matrix being current when
        // its frame begins.
        ASSERT_EQ(rec.Count(gl::Fn::gluPerspective) + rec.Count(gl::Fn::glMatrixMode), 0u);
    });
}

TEST(LogoPartCalls, InitSetsTheFog) {
    LogoPart* logo = new LogoPart(0, 0);
    RecordedPart run{logo};
    run.Init();
    const gl::RecordedState& st = run.rec().State();
    EXPECT_EQ(st.Fog(GL_FOG_MODE), double(GL_EXP2));
    EXPECT_EQ(st.hints.at(GL_FOG_HINT), GLenum(GL_NICEST));
    // The entry's presence is checked first, since a start of 0 equals OpenGL's default.
    ASSERT_EQ(st.fog.count(GL_FOG_START), 1u);
    EXPECT_EQ(st.Fog(GL_FOG_START), 0.0);
    EXPECT_EQ(st.Fog(GL_FOG_END), 5.0);
    run.Frame(kFirstFrame);
    // The fog's mode, hint and range come from Init alone; a frame sets none of them again.
    EXPECT_EQ(run.rec().Count(gl::Fn::glFogi) + run.rec().Count(gl::Fn::glHint), 0u);
}

} // namespace
