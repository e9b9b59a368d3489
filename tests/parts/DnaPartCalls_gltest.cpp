// The DNA part at the level of its calls over its whole window at 60 frames a
// second: the scene's spin and placement, the spheres, the column of pages and
// the sliding line, the blend factors at each draw and Init's settings.

#include "parts/DnaPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneReader.h"
#include "support/PartCalls.h"
#include "texture/Texture.h"

using namespace partcalls;

namespace {

// Frame numbers divide by 60 to give show time: 3924 / 60 = 65.4 s and 4877 / 60 = 81.2833 s.
constexpr int kFirstFrame = 3924; // 65.4000015 s
constexpr int kLastFrame = 4877;  // 81.2833 s

// The show's scene, or one small mesh in its place where a test runs every frame.
struct Fixture {
    // Declared ahead of run, which is initialised from this pointer: members initialise in the
    // order of their declaration.
    DnaPart* dna = new DnaPart(0, 0);
    RecordedPart run{dna};
    explicit Fixture(const std::string& folder = "") {
        run.Init(folder);
        // What the title part leaves: its last projection and its glass cubes' factors.
        gl::MatrixMode(GL_PROJECTION);
        // gluPerspective multiplies the current matrix, so the identity has to be loaded first.
        gl::LoadIdentity();
        // The far plane of 900 differs from the part's own 3000, which lets a test tell the
        // inherited projection from one the part has set.
        glu::Perspective(45.0, 4.0 / 3.0, 0.1, 900.0);
        gl::MatrixMode(GL_MODELVIEW);
        gl::BlendFunc(GL_SRC_COLOR, GL_ONE);
    }
};

// Returns pointers into the recorder's blocks in recorded order, outer sphere first in this part.
// They hold only while that recording stands, so a test fetches them afresh in each frame's
// callback.
std::vector<const gl::Block*> Spheres(const gl::Recorder& rec) {
    std::vector<const gl::Block*> found;
    for (const gl::Block& b : rec.Blocks()) {
        if (b.fn == gl::Fn::gluSphere) {
            found.push_back(&b);
        }
    }
    return found;
}

// The expected offset and blend factors carry over from frame to frame, so the frames must run in
// order, starting with the part's first one.
TEST(DnaPartCalls, PagesLineSpheresAndTheirBlendingEveryFrame) {
    Fixture f(SmallSceneFolder("dna.svx"));
    const gl::Matrix near = gl::PerspectiveMatrix(45, 4.0 / 3.0, 0.1, 3000);
    const gl::Matrix wide = gl::PerspectiveMatrix(135, 4.0 / 3.0, 0.1, 3000);
    // Fifty steps of 0.002 raise the column by about 0.1 a frame, from -1 to about -0.9 after the
    // first. The sum is kept in a float because rounding builds up over the frames, and a double
    // would drift away from the drawn positions.
    float offset = -1.0f; // +0.002 after each of the 50 pages, in single precision
    const std::vector<std::array<float, 3>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<std::vector<double>> squareCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    f.run.Frames(kFirstFrame, kLastFrame, [&](int n) {
        const gl::Recorder& rec = f.run.rec();
        const float t = float(FrameTime(n));
        // The spheres blend with the factors the frame before left.
        const GLenum before[2] = {n == kFirstFrame ? GLenum(GL_SRC_COLOR) : GLenum(GL_ONE),
                                  n == kFirstFrame ? GLenum(GL_ONE)
                                                   : GLenum(GL_ONE_MINUS_SRC_COLOR)};
        const auto spheres = Spheres(rec);
        ASSERT_EQ(spheres.size(), 2u) << "frame " << n;
        // Both spheres are centred 6 units ahead of the eye, so the eye is inside them, and both
        // radii fit within the far plane of 3000. The larger is drawn first.
        const double radii[2] = {2600, 2490};
        const GLuint skins[2] = {f.dna->plasmaTexture->glName, f.dna->darkPlasmaTexture->glName};
        for (int k = 0; k < 2; ++k) {
            const gl::RecordedState& st = spheres[k]->state;
            // The range from a call to the next index holds just that call, so entry 0 is this
            // sphere's: quadric, radius, slices, stacks.
            const auto args =
                ArgsOf(rec, gl::Fn::gluSphere, spheres[k]->call, spheres[k]->call + 1)[0];
            ASSERT_EQ(args[1], radii[k]);
            ASSERT_EQ(args[2], 32);
            ASSERT_EQ(args[3], 32);
            ASSERT_EQ(args[0], double(reinterpret_cast<long long>(f.dna->quadric)));
            // The rightmost turn acts first on the sphere: it spins about its slanted axis, is
            // tipped 90 degrees about x, then moved away. The spin is 100 degrees a second, about
            // 6540 degrees on the first frame, and the second sphere turns the opposite way.
            const gl::Matrix turn =
                Product({gl::Translation(0, 0, -6), gl::Rotation(90, 1, 0, 0),
                         gl::Rotation((k == 0 ? 1 : -1) * t * 100.0f, 0.3f, -0.6f, 0.8f)});
            ASSERT_LT(Distance(st.modelview, turn), 1e-4) << "sphere " << k << " frame " << n;
            ASSERT_LT(Distance(st.projection, wide), 1e-9) << "frame " << n;
            ASSERT_EQ(st.texture, skins[k]);
            // Generated coordinates would replace the ones the quadric supplies, so the scene's
            // sphere mapping must be off again by now.
            ASSERT_TRUE(st.Enabled(GL_BLEND) && !st.Enabled(GL_TEXTURE_GEN_S) &&
                        !st.Enabled(GL_TEXTURE_GEN_T) && !st.Enabled(GL_FOG))
                << "frame " << n;
            ASSERT_EQ(st.blendSrc, before[0]) << "frame " << n;
            ASSERT_EQ(st.blendDst, before[1]) << "frame " << n;
        }
        // The column: fifty squares after the spheres, each a unit below the one
        // before less the step.
        std::vector<const gl::Block*> pages;
        // Blocks are chosen by their place after the second sphere, so the number of meshes drawn
        // earlier does not matter.
        for (const gl::Block& b : rec.Blocks()) {
            if (b.call > spheres[1]->call) {
                pages.push_back(&b);
            }
        }
        ASSERT_EQ(pages.size(), 50u) << "frame " << n;
        for (int i = 0; i < 50; ++i) {
            const gl::RecordedState& st = pages[i]->state;
            ASSERT_EQ(pages[i]->mode, GLenum(GL_QUADS));
            ASSERT_EQ(pages[i]->vertices, square);
            // The offset has already grown by 0.002 for each page above, so neighbours are 0.998
            // apart: on the first frame page 0 is at -1, page 1 at -1.998 and page 2 at -2.996.
            ASSERT_LT(Distance(st.modelview, gl::Translation(-1.6f, offset - float(i), -3)), 1e-5)
                << "page " << i << " frame " << n;
            // Texture coordinates and draw state are compared on the top page only; mode, corners
            // and placement are compared on all fifty.
            if (i == 0) {
                ASSERT_EQ(ArgsOf(rec, gl::Fn::glTexCoord2f, pages[i]->call,
                                 BlockEnd(rec, pages[i]->call)),
                          squareCoords);
                ASSERT_LT(Distance(st.projection, near), 1e-9) << "frame " << n;
                ASSERT_TRUE(st.Enabled(GL_BLEND));
                ASSERT_EQ(st.blendSrc, GLenum(GL_ONE));
                ASSERT_EQ(st.blendDst, GLenum(GL_ONE_MINUS_SRC_COLOR));
                ASSERT_EQ(st.texture, f.dna->pageTexture->glName);
                ASSERT_EQ(st.color[0] + st.color[1] + st.color[2], 3.0f);
                // Neither blend factor reads the source alpha, so an alpha of 0 does not hide the
                // page.
                ASSERT_EQ(st.color[3], 0.0f);
            }
            // Stepped after the page is compared, so once the loop ends the offset is the one the
            // line is placed by.
            offset += 0.002f;
        }
        // The line, after the column, from the offset the column left.
        ASSERT_EQ(rec.Texts().size(), 1u);
        const gl::Text& line = rec.Texts()[0];
        ASSERT_GT(line.call, pages.back()->call);
        const Printed printed = Decode(line, f.run.FontBase());
        ASSERT_EQ(printed.text, "Our genetics are different...");
        ASSERT_EQ(printed.set, 1);
        ASSERT_NEAR(line.At().first, 30 * offset - 200, 1e-4) << "frame " << n;
        ASSERT_NEAR(line.At().second, 20, 1e-9);
        ASSERT_DOUBLE_EQ(line.Scale(), double(1.5f));
        ASSERT_EQ(line.state.blendSrc, GLenum(GL_ONE));
        ASSERT_EQ(line.state.blendDst, GLenum(GL_ONE_MINUS_SRC_COLOR));
        // Left: blending off, the near projection, fog never on.
        ASSERT_FALSE(rec.State().Enabled(GL_BLEND) || rec.State().Enabled(GL_FOG));
        // The next frame's scene is drawn under this projection before the part sets another.
        ASSERT_LT(Distance(rec.State().projection, near), 1e-9);
    });
}

TEST(DnaPartCalls, SceneDrawnEnvironmentMappedWithTheAngleOfTheFrameBefore) {
    Fixture f;
    // The file's first mesh, where the part shows it: 170 to the left, 1100 nearer.
    SceneReader reader;
    Scene* file = new Scene;
    ASSERT_TRUE(reader.Load("data/dna.svx", &file));
    // Taken over after Load, which gets the pointer's address and so could change it. This copy is
    // separate from the part's scene, so the position and angle read from it are the file's own.
    std::unique_ptr<Scene> owned(file);
    const Vector3 at = *file->meshes->position;
    const double loadedY = file->meshes->rotation->y;
    // At 300 degrees a second, these two seconds take the mesh through 600 degrees, more than a
    // full turn.
    f.run.Frames(kFirstFrame, kFirstFrame + 120, [&](int n) {
        const gl::Recorder& rec = f.run.rec();
        const std::size_t sphere = Spheres(rec)[0]->call;
        ASSERT_FALSE(rec.Blocks().empty());
        const gl::Block& first = rec.Blocks()[0];
        ASSERT_EQ(first.mode, GLenum(GL_TRIANGLES));
        ASSERT_TRUE(first.state.Enabled(GL_TEXTURE_GEN_S) &&
                    first.state.Enabled(GL_TEXTURE_GEN_T) && first.state.Enabled(GL_CULL_FACE) &&
                    !first.state.Enabled(GL_BLEND));
        ASSERT_EQ(first.state.texture, f.dna->plasmaTexture->glName);
        // Under the projection the frame before left.
        const double far = n == kFirstFrame ? 900 : 3000;
        ASSERT_LT(Distance(first.state.projection, gl::PerspectiveMatrix(45, 4.0 / 3.0, 0.1, far)),
                  1e-9)
            << "frame " << n;
        const auto moves = ArgsOf(rec, gl::Fn::glTranslatef, 0, first.call);
        ASSERT_FALSE(moves.empty());
        EXPECT_FLOAT_EQ(float(moves[0][0]), at.x - 170.0f);
        EXPECT_FLOAT_EQ(float(moves[0][1]), at.y);
        EXPECT_FLOAT_EQ(float(moves[0][2]), at.z + 1100.0f);
        // Keeps the last turn about the pure y axis before the first triangles. If none was
        // recorded, the loaded angle stands, as the first frame expects.
        double spin = loadedY;
        for (const auto& r : ArgsOf(rec, gl::Fn::glRotatef, 0, first.call)) {
            if (r[1] == 0 && r[2] == 1 && r[3] == 0) {
                spin = r[0];
            }
        }
        // The angle lags by one frame and is not wrapped: frame 3925 is drawn with frame 3924's
        // 65.4 x 300 = 19620 degrees.
        const double expected = n == kFirstFrame ? loadedY : float(FrameTime(n - 1)) * 300.0f;
        EXPECT_NEAR(spin, expected, 1e-3) << "frame " << n;
        // The scene is drawn before the spheres.
        ASSERT_LT(first.call, sphere);
        ASSERT_EQ(rec.Calls()[0].fn, gl::Fn::glEnable);
        ASSERT_EQ(rec.Calls()[0].Int(0), GL_CULL_FACE);
        ASSERT_EQ(rec.Calls()[1].fn, gl::Fn::glClear);
    });
}

TEST(DnaPartCalls, InitSetsFogQuadricAndSphereMapOnce) {
    DnaPart* dna = new DnaPart(0, 0);
    RecordedPart run{dna};
    run.Init();
    const gl::Recorder& rec = run.rec();
    const gl::RecordedState& st = rec.State();
    EXPECT_EQ(st.Fog(GL_FOG_MODE), double(GL_EXP2));
    EXPECT_EQ(st.hints.at(GL_FOG_HINT), GLenum(GL_NICEST));
    // 0 is also OpenGL's default fog start, so the value alone would not show that Init had set
    // it.
    ASSERT_EQ(st.fog.count(GL_FOG_START), 1u);
    EXPECT_EQ(st.Fog(GL_FOG_START), 0.0);
    EXPECT_EQ(st.Fog(GL_FOG_END), 5.0);
    for (const GLenum coord : {GL_S, GL_T}) {
        EXPECT_EQ(st.texGen.at({coord, GL_TEXTURE_GEN_MODE}), GL_SPHERE_MAP);
    }
    // Init chooses the mapping but leaves generation off; the scene's draw switches it on.
    EXPECT_FALSE(st.Enabled(GL_TEXTURE_GEN_S) || st.Enabled(GL_TEXTURE_GEN_T));
    const double quadric = double(reinterpret_cast<long long>(dna->quadric));
    const std::size_t all = rec.Calls().size();
    using Args = std::vector<std::vector<double>>;
    // Comparing the whole list of calls also proves that there was exactly one, on this part's
    // quadric.
    EXPECT_EQ(ArgsOf(rec, gl::Fn::gluQuadricNormals, 0, all), (Args{{quadric, GLU_SMOOTH}}));
    EXPECT_EQ(ArgsOf(rec, gl::Fn::gluQuadricTexture, 0, all), (Args{{quadric, GL_TRUE}}));
    EXPECT_EQ(ArgsOf(rec, gl::Fn::gluQuadricOrientation, 0, all), (Args{{quadric, GLU_INSIDE}}));
    run.Frame(kFirstFrame);
    // Zero counts after Init's own calls show that these settings are not repeated when a frame is
    // drawn.
    for (const gl::Fn fn : {gl::Fn::glFogi, gl::Fn::glHint, gl::Fn::glTexGeni,
                            gl::Fn::gluQuadricNormals, gl::Fn::gluQuadricOrientation}) {
        EXPECT_EQ(run.rec().Count(fn), 0u) << gl::Name(fn);
    }
}

} // namespace
