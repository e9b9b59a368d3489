// The title part at the level of its calls, frame by frame at 60 frames a second:
// which texts it prints where and when, the spheres' fog and spin, the flash, the
// particle fountains and the glass cubes, the blend factors at each draw and the
// settings made once in Init.

#include "parts/TitlePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/BitmapFont.h"
#include "support/PartCalls.h"
#include "texture/Random.h"
#include "texture/Texture.h"

using namespace partcalls;

namespace {

constexpr int kLastFrame = 3917; // 65.2833 s; frame 3918 is 65.3000003 s

// Opens the part's texture names and quadric to the tests, so that what a recorded call used can
// be compared with the part's own objects rather than with fixed numbers.
class SeenTitle : public TitlePart {
public:
    SeenTitle() : TitlePart(0, 0) {}
    // The index follows the order of use in these tests: 0 and 1 are the two spheres, 2 the
    // particles, 3 the glass cubes. It is not range-checked, and the texture pointers are followed
    // at each call, so the tests ask only after Init has run.
    GLuint Skin(int k) const {
        const Texture* t[] = {texture1, texture2, texture3, cubeMap};
        return t[k]->glName;
    }
    const void* Quadric() const { return quadric; }
    GLuint FontSkin() const { return font->texture->glName; }
};

// The title is declared before the recorder because members are initialised in declaration order
// and run takes the pointer. Init runs in the constructor body, once both exist, so every test
// starts from an initialised part with no frame drawn. The fixture itself never deletes the title.
struct Fixture {
    SeenTitle* title = new SeenTitle;
    RecordedPart run{title};
    Fixture() { run.Init(); }
};

const char* const kScroll = "Tovrel strikes back, it has been a long time of hard work but here "
                            "are the results, and this is only the begining...";

// The texts, their windows in frames at 60 fps (first and last frame printed), place
// and scale; s is the name slide of the frame before, (t_prev - 13) * 90.
struct TextRow {
    const char* text;
    int first, last;
    // Plain function pointers, which the table's lambdas convert to because they capture nothing.
    // Both times are passed to every row, and a row leaves out the one it does not need.
    double (*x)(double t, double s);
    double (*y)(double t, double s);
    float scale;
};
// Row order is print order, since the test matches texts to rows by index. At frame 841 the slide
// comes from frame 840, t = 14 s, so s = 90: "Tovrel" stands at x = -60, "Kanu" at x = 610 and
// "Brevanti" at y = -55. Frames 1981 to 2099 print the four names and the scroller together.
const TextRow kTexts[] = {
    {"Selvane", 0, 599, [](double t, double) { return 90 * t - 70; },
     [](double, double) { return 30.0; }, 1.7f},
    {"Presents", 361, 959, [](double t, double) { return 700 - 90 * (t - 5); },
     [](double, double) { return 430.0; }, 1.7f},
    {"Tovrel", 841, 2099, [](double, double s) { return s - 150; },
     [](double, double) { return 30.0; }, 1.7f},
    {"Kanu", 841, 2099, [](double, double s) { return 700 - s; },
     [](double, double) { return 430.0; }, 1.7f},
    {"Brevanti", 841, 2099, [](double, double) { return 250.0; },
     [](double, double s) { return s / 2 - 100; }, 2.0f},
    {"Brem", 841, 2099, [](double, double) { return 20.0; },
     [](double, double s) { return 700 - s; }, 1.7f},
    {kScroll, 1981, kLastFrame, [](double t, double) { return 800 - 90 * (t - 30); },
     [](double, double) { return 30.0; }, 1.7f},
};

// Plays every frame from 0 in turn, because the name slide checked here is the one left by the
// frame before. Each frame must print exactly the rows whose windows hold it, so a text that comes
// early, stays late or is missing fails by count.
TEST(TitlePartCalls, EveryTextInItsWindowAtItsPlaceSetAndScale) {
    Fixture f;
    f.run.Frames(0, kLastFrame, [&](int n) {
        const double t = FrameTime(n);
        // Frame 0 has no frame before it; 0 will do there, as no row uses s before frame 841.
        const double s = n > 0 ? (FrameTime(n - 1) - 13) * 90 : 0.0;
        std::vector<const TextRow*> expected;
        for (const TextRow& row : kTexts) {
            if (n >= row.first && n <= row.last) {
                expected.push_back(&row);
            }
        }
        const auto& texts = f.run.rec().Texts();
        // The loop below indexes expected by the position in texts, so unequal counts must stop
        // here. A failed ASSERT leaves this callback, not the body of the test.
        ASSERT_EQ(texts.size(), expected.size()) << "frame " << n << " t " << t;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const TextRow& row = *expected[k];
            const Printed printed = Decode(texts[k], f.run.FontBase());
            ASSERT_EQ(printed.text, row.text) << "frame " << n;
            ASSERT_EQ(printed.set, 0) << row.text << " frame " << n;
            ASSERT_NEAR(texts[k].At().first, row.x(t, s), 1e-6) << row.text << " frame " << n;
            ASSERT_NEAR(texts[k].At().second, row.y(t, s), 1e-6) << row.text << " frame " << n;
            ASSERT_DOUBLE_EQ(texts[k].Scale(), double(row.scale)) << row.text << " frame " << n;
            // Printed with the spheres' blending still on, unfogged.
            const gl::RecordedState& st = texts[k].state;
            ASSERT_TRUE(st.Enabled(GL_BLEND) && !st.Enabled(GL_FOG)) << "frame " << n;
            ASSERT_EQ(st.blendSrc, GLenum(GL_ONE_MINUS_SRC_ALPHA)) << "frame " << n;
            ASSERT_EQ(st.blendDst, GLenum(GL_ONE)) << "frame " << n;
            // On the font's 640 x 480 page, without depth testing.
            ASSERT_LT(Distance(st.projection, gl::OrthoMatrix(0, 640, 0, 480, -100, 100)), 1e-12);
            ASSERT_FALSE(st.Enabled(GL_DEPTH_TEST));
            ASSERT_EQ(st.texture, f.title->FontSkin());
        }
    });
}

// The turn is checked against the frame number, not the time, so it holds only when every frame is
// played once from frame 0: frame 90 stands at 90 degrees for the first sphere and -90 for the
// second.
TEST(TitlePartCalls, SpheresSpinOneDegreeAFrameUnderThinningFog) {
    Fixture f;
    const gl::Matrix wide = gl::PerspectiveMatrix(155.0, 5.0 / 12.0, 0.1, 900.0);
    f.run.Frames(0, kLastFrame, [&](int n) {
        const double t = FrameTime(n);
        // The fog thins by 0.005 a second: 0.05 at the start, 0.03 at 4 s, and 0 from 10 s (frame
        // 600) on, where the clamp keeps the density from going negative.
        const float density = std::max(0.0f, 0.05f - float(t) / 200.0f);
        std::vector<const gl::Block*> spheres;
        for (const gl::Block& b : f.run.rec().Blocks()) {
            if (b.fn == gl::Fn::gluSphere) {
                spheres.push_back(&b);
            }
        }
        ASSERT_EQ(spheres.size(), 2u) << "frame " << n;
        // The first sphere is set 6 units back and turns about a tilted axis; the second stays
        // centred on the eye and turns the other way. With radii of 150 and 140 the eye is inside
        // both.
        const gl::Matrix turns[2] = {
            Product({gl::Translation(0, 0, -6), gl::Rotation(90, 1, 0, 0),
                     gl::Rotation(n, 0, 0.6f, 1.0)}),
            Product({gl::Rotation(90, 1, 0, 0), gl::Rotation(-n, 0, 0, 1.2f)})};
        const double radii[2] = {150, 140};
        for (int k = 0; k < 2; ++k) {
            const gl::RecordedState& st = spheres[k]->state;
            // The range holds the one gluSphere call, so row 0 is its arguments: quadric, radius,
            // slices, stacks.
            const auto args =
                ArgsOf(f.run.rec(), gl::Fn::gluSphere, spheres[k]->call, spheres[k]->call + 1)[0];
            ASSERT_EQ(args[1], radii[k]) << "frame " << n;
            ASSERT_EQ(args[2], 32);
            ASSERT_EQ(args[3], 32);
            ASSERT_LT(Distance(st.modelview, turns[k]), 1e-4) << "sphere " << k << " frame " << n;
            ASSERT_LT(Distance(st.projection, wide), 1e-9) << "frame " << n;
            ASSERT_EQ(st.texture, f.title->Skin(k)) << "frame " << n;
            ASSERT_TRUE(st.Enabled(GL_FOG) && st.Enabled(GL_BLEND)) << "frame " << n;
            ASSERT_FLOAT_EQ(float(st.Fog(GL_FOG_DENSITY)), density) << "frame " << n;
            ASSERT_EQ(st.fogColor[3], 1.0f);
            ASSERT_EQ(st.fogColor[0] + st.fogColor[1] + st.fogColor[2], 0.0f);
            ASSERT_EQ(st.blendSrc, GLenum(GL_ONE_MINUS_SRC_ALPHA)) << "frame " << n;
            ASSERT_EQ(st.blendDst, GLenum(GL_ONE)) << "frame " << n;
            ASSERT_EQ(st.color[3], 0.5f);
            // One sum covers the three channels: white adds up to 3, as the black fog colour above
            // adds up to 0.
            ASSERT_EQ(st.color[0] + st.color[1] + st.color[2], 3.0f);
            // The handle is read as an integer from the call itself, since args holds doubles,
            // which are exact for integers only up to 2^53.
            ASSERT_EQ(f.run.rec().Calls()[spheres[k]->call].Int(0),
                      reinterpret_cast<long long>(f.title->Quadric()));
        }
        // The frame leaves blending and fog off and the 45 degree projection.
        const gl::RecordedState& end = f.run.rec().State();
        ASSERT_FALSE(end.Enabled(GL_BLEND) || end.Enabled(GL_FOG)) << "frame " << n;
        ASSERT_LT(Distance(end.projection, gl::PerspectiveMatrix(45, 4.0 / 3.0, 0.1, 900)), 1e-9);
        ASSERT_EQ(end.matrixMode, GLenum(GL_MODELVIEW));
    });
}

// The frame's steps: clears (with the clear colour), spheres, texts, particle strips
// and cube blocks, runs of the same step counted.
std::vector<std::string> Steps(const gl::Recorder& rec, GLuint fontBase) {
    std::vector<std::string> steps;
    // The last clear colour set, starting at OpenGL's default of 0. It is kept because glClear
    // carries no colour of its own; alpha plays no part in telling a white clear from another.
    double clear[4] = {0, 0, 0, 0};
    int run = 0;
    // Only strips are merged: the last entry is rewritten with the new count, so 200 strips in a
    // row become "strip x200". Spheres and blocks keep one entry each, which is why the expected
    // lists repeat them.
    const auto add = [&](const std::string& step) {
        if (!steps.empty() && steps.back().rfind(step, 0) == 0 && step == "strip") {
            steps.back() = "strip x" + std::to_string(++run);
            return;
        }
        // Any step that starts a new entry resets the count, so strips after an interruption are
        // counted from 1 again.
        run = 1;
        steps.push_back(step == "strip" ? "strip x1" : step);
    };
    // Pairs the glCallLists calls with the recorder's texts by order: the first call takes text 0,
    // the next text 1.
    std::size_t text = 0;
    for (const gl::Call& call : rec.Calls()) {
        switch (call.fn) {
        case gl::Fn::glClearColor:
            for (int k = 0; k < 4; ++k) {
                clear[k] = call.Real(k);
            }
            break;
        case gl::Fn::glClear:
            add(clear[0] == 1 && clear[1] == 1 && clear[2] == 1 ? "clear white" : "clear");
            break;
        case gl::Fn::gluSphere:
            add("sphere");
            break;
        case gl::Fn::glCallLists:
            // Six letters are enough to tell the texts apart except for the scroller, which begins
            // with "Tovrel" like the name card; frame 2000 therefore lists that word twice.
            add(Decode(rec.Texts()[text++], fontBase).text.substr(0, 6));
            break;
        case gl::Fn::glBegin:
            add(call.Int(0) == GL_TRIANGLE_STRIP ? "strip" : "block");
            break;
        default:
            break;
        }
    }
    return steps;
}

using Steps_t = std::vector<std::string>;

// The cases stand on both sides of each change. The white clear comes last in frames 1639 to 1644,
// after spheres and texts, and so wipes them out; from 1645 the fountains and cubes take its
// place. Frames may be skipped here because only the order of steps is compared, not places or
// angles.
TEST(TitlePartCalls, StepsInOrderAroundTheFlash) {
    Fixture f;
    const Steps_t head = {"clear", "sphere", "sphere"};
    const Steps_t cards = {"Tovrel", "Kanu", "Brevan", "Brem"};
    // One strip for each particle of the two pools, then one block for each of the four cube
    // passes.
    const Steps_t glass = {"strip x200", "block", "block", "block", "block"};
    struct Case {
        int frame;
        Steps_t middle, tail;
    };
    const Case cases[] = {
        {0, {"Selvan"}, {}},
        {400, {"Selvan", "Presen"}, {}},
        {1638, cards, {}},
        {1639, cards, {"clear white"}},
        {1644, cards, {"clear white"}},
        {1645, cards, glass},
        {2000, {"Tovrel", "Kanu", "Brevan", "Brem", "Tovrel"}, glass},
        {kLastFrame, {"Tovrel"}, glass},
    };
    for (const Case& c : cases) {
        f.run.Frame(c.frame);
        Steps_t expected = head;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Steps(f.run.rec(), f.run.FontBase()), expected) << "frame " << c.frame;
    }
}

// The generator's state k draws before the given one.
u32 StateBefore(u32 state, int k) {
    // An odd number is its own inverse in the low 3 bits, and each round doubles the correct bits:
    // 3, 6, 12, 24, 48. Four rounds cover all 32 bits and the fifth changes nothing.
    u32 inverse = 214013u;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    for (int i = 0; i < k; ++i) {
        state = (state - 2531011u) * inverse;
    }
    return state;
}

// A generator with a state of its own, so that working out the expected values does not use up
// draws the part is about to make.
struct Lcg {
    u32 state;
    int Next() {
        // Unsigned overflow gives the modulo 2^32 that the step needs. From state 1 the next state
        // is 2745024, whose bits 16 to 30 give a draw of 41.
        state = state * 214013u + 2531011u;
        return int(state >> 16 & 0x7FFFu);
    }
};

struct Spark {
    float life, fade, pos[3], vel[3], grav[3];
};

// Keeps a model of both pools beside the part and compares them particle by particle. The model's
// generator is wound back to the first pool draw, and that must happen before a frame runs, since
// each rebirth draws again. The five draws per particle are one for the fade, three for the
// velocity and one for the sideways pull.
TEST(TitlePartCalls, FountainsFollowTheirLawFrameByFrame) {
    Fixture f;
    // Init's last draws fill the pools, five per particle; the fountains go on from there.
    Lcg rng{StateBefore(rng::detail::state, 5 * 2 * TitlePart::kPoolSize)};
    std::vector<Spark> pools[2];
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < TitlePart::kPoolSize; ++i) {
            // Zeroed, so each particle starts at the origin with no pull along z.
            Spark s{};
            s.life = 1.0f;
            // Between 0.004 and 0.103 a frame, so a first life lasts from 10 frames to about 250.
            // The draws must keep this order, fade, velocity, pull, or every later value shifts.
            s.fade = float(rng.Next() % 100) / 1000.0f + 0.004f;
            for (float& v : s.vel) {
                // The remainder less 26 runs from -26 to 23, so speeds run from -520 to 460,
                // leaning slightly to the negative side.
                v = float(rng.Next() % 50 - 26) * 20.0f;
            }
            s.grav[0] = float(((rng.Next() % 2000) * 0.001 - 1.0) / 5.0);
            // The first pool is pulled down and the second up; the sideways pull above lies
            // between -0.2 and just under 0.2.
            s.grav[1] = p == 0 ? -1.0f : 1.0f;
            pools[p].push_back(s);
        }
    }
    float phase = 0.0f;
    const gl::Matrix view = gl::PerspectiveMatrix(45, 4.0 / 3.0, 0.1, 900);
    f.run.Frames(1640, kLastFrame, [&](int n) {
        std::vector<const gl::Block*> strips;
        for (const gl::Block& b : f.run.rec().Blocks()) {
            if (b.mode == GL_TRIANGLE_STRIP) {
                strips.push_back(&b);
            }
        }
        // Before frame 1645 nothing is drawn, and the early return also leaves pools and phase
        // untouched: the fountains' clock starts with the first frame that shows them.
        if (n < 1645) {
            ASSERT_TRUE(strips.empty()) << "frame " << n;
            return;
        }
        ASSERT_EQ(strips.size(), 200u) << "frame " << n;
        const double a = phase;
        // In the first drawn frame the phase is 0 and 1 / a is infinite, but no particle can be
        // reborn then. The earliest death comes in the tenth drawn frame, at phase 0.18, where
        // side is about 6.84.
        const float side = float(1.0 / a + std::cos(2 * a) + std::sin(2 * a));
        const float e[3] = {side, float(std::sin(a) + std::cos(2 * a)), side};
        for (int p = 0; p < 2; ++p) {
            for (int i = 0; i < TitlePart::kPoolSize; ++i) {
                Spark& s = pools[p][i];
                const gl::Block& b = *strips[p * TitlePart::kPoolSize + i];
                const gl::RecordedState& st = b.state;
                // Alpha follows the life left, at a tenth of the strength in the first pool.
                ASSERT_NEAR(st.color[3], s.life * (p == 0 ? 0.1f : 1.0f), 1e-5)
                    << "pool " << p << " particle " << i << " frame " << n;
                ASSERT_FLOAT_EQ(st.color[2], 0.7f);
                ASSERT_EQ(b.vertices.size(), 4u);
                // Triangle strip order, top right, top left, bottom right, bottom left, around a
                // square half a unit wide.
                const float corner[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
                for (int v = 0; v < 4; ++v) {
                    for (int k = 0; k < 2; ++k) {
                        ASSERT_NEAR(b.vertices[v][k], s.pos[k] + 0.25f * corner[v][k], 1e-3)
                            << "pool " << p << " particle " << i << " frame " << n;
                    }
                    // The vertex carries -40 and the modelview moves it by +30, so a particle at z
                    // = 0 is seen 10 units in front of the eye.
                    ASSERT_NEAR(b.vertices[v][2], s.pos[2] - 40, 1e-3);
                }
                // The settings shared by a pool are checked on its first particle only.
                if (i == 0) {
                    const auto coords = ArgsOf(f.run.rec(), gl::Fn::glTexCoord2d, b.call,
                                               BlockEnd(f.run.rec(), b.call));
                    const std::vector<std::vector<double>> want = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
                    ASSERT_EQ(coords, want);
                    ASSERT_TRUE(st.Enabled(GL_BLEND) && !st.Enabled(GL_DEPTH_TEST));
                    ASSERT_EQ(st.blendSrc, GLenum(GL_ONE_MINUS_SRC_ALPHA));
                    ASSERT_EQ(st.blendDst, GLenum(GL_ONE));
                    ASSERT_EQ(st.texture, f.title->Skin(2));
                    ASSERT_LT(Distance(st.modelview, gl::Translation(0, 0, 30)), 1e-12);
                    ASSERT_LT(Distance(st.projection, view), 1e-9);
                }
                // The model moves after the comparison, because a frame shows the particles as
                // they were before its own step. Position takes the old velocity first, then the
                // velocity takes the pull; the other order would put every particle slightly off.
                for (int k = 0; k < 3; ++k) {
                    s.pos[k] += s.vel[k] / 2000.0f;
                    s.vel[k] += s.grav[k];
                }
                s.life -= s.fade;
                // A rebirth makes one draw, for the fade, now from 0.003 up. Velocity restarts at
                // zero and the pull is kept. Rebirths share one generator in pool order, so a
                // single death too many or too few would shift every later fade.
                if (s.life < 0.0f) {
                    s.life = 1.0f;
                    s.fade = float(rng.Next() % 100) / 1000.0f + 0.003f;
                    for (int k = 0; k < 3; ++k) {
                        // The second pool's fountain is the first one's mirrored through the
                        // origin.
                        s.pos[k] = p == 0 ? e[k] : -e[k];
                        s.vel[k] = 0.0f;
                    }
                }
            }
        }
        // Added up in single precision once a drawn frame, after both pools have used the same
        // value; a product of the frame number would round differently.
        phase += 0.02f;
    });
}

// The outer cube's faces: outward normal and four corners, texture (s, t) at (x, y, z).
struct Face {
    float n[3];
    float c[4][5];
};
// Each face's corners run counter-clockwise seen from outside, OpenGL's default front side, so the
// culling modes below select the outside or the inside of a cube. The corners are at 1 and -1 and
// are scaled by a pass's half size.
const Face kFaces[6] = {
    {{0, 0, 1}, {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}}},
    {{0, 0, -1}, {{1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1}}},
    {{0, 1, 0}, {{0, 1, -1, 1, -1}, {0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, -1}}},
    {{0, -1, 0}, {{1, 1, -1, -1, -1}, {0, 1, 1, -1, -1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}}},
    {{1, 0, 0}, {{1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1}}},
    {{-1, 0, 0}, {{0, 0, -1, -1, -1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, -1, 1, -1}}},
};

TEST(TitlePartCalls, GlassCubesPassesFacesCullingAndBlending) {
    Fixture f;
    // Inner cube inward then outward, outer cube likewise: size, normal sign, culled
    // face, blend factors.
    struct Pass {
        float half, sign;
        GLenum cull, src, dst;
    };
    // Culling front faces leaves the sides turned away from the eye, seen from within, and their
    // normals are reversed to point inward. Culling back faces then leaves the near sides with
    // outward normals.
    const Pass passes[4] = {{0.75f, -1, GL_FRONT, GL_ONE, GL_ONE},
                            {0.75f, 1, GL_BACK, GL_ONE, GL_ONE},
                            {1.0f, -1, GL_FRONT, GL_ONE, GL_ONE},
                            {1.0f, 1, GL_BACK, GL_SRC_COLOR, GL_ONE}};
    // The first frame with cubes, one in the middle and the last. Frames can be skipped because
    // the turn depends on time alone: frame 2400 is 40 s, giving -400 degrees.
    for (const int n : {1645, 2400, kLastFrame}) {
        f.run.Frame(n);
        const gl::Recorder& rec = f.run.rec();
        std::vector<const gl::Block*> cubes;
        for (const gl::Block& b : rec.Blocks()) {
            if (b.mode == GL_QUADS) {
                cubes.push_back(&b);
            }
        }
        ASSERT_EQ(cubes.size(), 4u);
        const gl::Matrix turn =
            Product({gl::Translation(0, 0, -4), gl::Rotation(-10 * FrameTime(n), -0.5, 1.0, 0.2)});
        for (int k = 0; k < 4; ++k) {
            const Pass& pass = passes[k];
            const gl::Block& b = *cubes[k];
            const gl::RecordedState& st = b.state;
            EXPECT_TRUE(st.Enabled(GL_CULL_FACE) && st.Enabled(GL_BLEND)) << "pass " << k;
            EXPECT_EQ(st.cullFace, pass.cull) << "pass " << k;
            EXPECT_EQ(st.blendSrc, pass.src) << "pass " << k;
            EXPECT_EQ(st.blendDst, pass.dst) << "pass " << k;
            EXPECT_EQ(st.texture, f.title->Skin(3));
            EXPECT_LT(Distance(st.modelview, turn), 1e-5) << "frame " << n;
            const std::size_t end = BlockEnd(rec, b.call);
            const auto normals = ArgsOf(rec, gl::Fn::glNormal3f, b.call, end);
            const auto coords = ArgsOf(rec, gl::Fn::glTexCoord2f, b.call, end);
            // One normal a face and four corners for each of six faces; the loops below index by
            // these counts, so a mismatch must end the test here.
            ASSERT_EQ(normals.size(), 6u);
            ASSERT_EQ(coords.size(), 24u);
            ASSERT_EQ(b.vertices.size(), 24u);
            for (int face = 0; face < 6; ++face) {
                for (int a = 0; a < 3; ++a) {
                    // A zero component times -1 gives -0, which still compares equal to 0.
                    EXPECT_EQ(normals[face][a], kFaces[face].n[a] * pass.sign)
                        << "pass " << k << " face " << face;
                }
                for (int c = 0; c < 4; ++c) {
                    const float* corner = kFaces[face].c[c];
                    // The inner cube's front face has s and t exchanged.
                    const bool swap = pass.half < 1 && face == 0;
                    // For the inner front face a corner listed as (1, 0) is expected as (0, 1),
                    // while (0, 0) and (1, 1) look the same either way.
                    EXPECT_EQ(coords[face * 4 + c][0], swap ? corner[1] : corner[0])
                        << "pass " << k << " face " << face << " corner " << c;
                    EXPECT_EQ(coords[face * 4 + c][1], swap ? corner[0] : corner[1]);
                    for (int a = 0; a < 3; ++a) {
                        EXPECT_EQ(b.vertices[face * 4 + c][a], corner[2 + a] * pass.half)
                            << "pass " << k << " face " << face << " corner " << c;
                    }
                }
            }
        }
        // Left with culling, blending and depth testing off.
        EXPECT_FALSE(rec.State().Enabled(GL_CULL_FACE) || rec.State().Enabled(GL_BLEND) ||
                     rec.State().Enabled(GL_DEPTH_TEST));
    }
}

TEST(TitlePartCalls, InitSetsFogAndTheQuadricOnce) {
    SeenTitle* title = new SeenTitle;
    RecordedPart run{title};
    run.Init();
    const gl::Recorder& rec = run.rec();
    const gl::RecordedState& st = rec.State();
    EXPECT_EQ(st.Fog(GL_FOG_MODE), double(GL_EXP2));
    EXPECT_EQ(st.hints.at(GL_FOG_HINT), GLenum(GL_NICEST));
    // The value 0 is also OpenGL's default for the fog start, so the count shows that Init really
    // set it.
    ASSERT_EQ(st.fog.count(GL_FOG_START), 1u);
    EXPECT_EQ(st.Fog(GL_FOG_START), 0.0);
    EXPECT_EQ(st.Fog(GL_FOG_END), 5.0);
    const long long quadric = reinterpret_cast<long long>(title->Quadric());
    // Each list is compared whole, so a second call fails as surely as a wrong argument.
    const std::vector<std::vector<double>> normals = {{double(quadric), GLU_SMOOTH}};
    const std::vector<std::vector<double>> texture = {{double(quadric), GL_TRUE}};
    const std::vector<std::vector<double>> inside = {{double(quadric), GLU_INSIDE}};
    const std::size_t all = rec.Calls().size();
    EXPECT_EQ(ArgsOf(rec, gl::Fn::gluQuadricNormals, 0, all), normals);
    EXPECT_EQ(ArgsOf(rec, gl::Fn::gluQuadricTexture, 0, all), texture);
    EXPECT_EQ(ArgsOf(rec, gl::Fn::gluQuadricOrientation, 0, all), inside);
    // A frame sets none of these again.
    run.Frame(1);
    // A count of 0 can hold only because a frame's recording starts afresh and leaves out the
    // calls Init made.
    for (const gl::Fn fn : {gl::Fn::glFogi, gl::Fn::glHint, gl::Fn::gluQuadricNormals,
                            gl::Fn::gluQuadricTexture, gl::Fn::gluQuadricOrientation}) {
        EXPECT_EQ(run.rec().Count(fn), 0u) << gl::Name(fn);
    }
}

} // namespace
