#include "parts/CubePart.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parts/CubePartText.h"
#include "platform/Counter.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneList.h"
#include "scene/SceneReader.h"
#include "scene/SceneRenderer.h"
#include "scene/SvxBuilder.h"
#include "support/HeadlessGl.h"
#include "support/Png.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480; // the font's frame, one unit a pixel
constexpr i64 kTicksPerSecond = 1000000;

// Runs the test in a working directory of its own whose data/ holds the font and,
// when given, these bytes as cubo.svx; the build directory is the working
// directory again afterwards.
class DataDirectory {
public:
    explicit DataDirectory(const std::vector<u8>* scene) : saved(fs::current_path()) {
        const fs::path dir = fs::path(BREVANTI_BINARY_DIR) / "test-output" / "cube-part" /
                             testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::copy_file(fs::path(BREVANTI_BINARY_DIR) / "data" / "Font.fnt", dir / "data/Font.fnt");
        if (scene != nullptr) {
            std::FILE* file = std::fopen((dir / "data/cubo.svx").c_str(), "wb");
            std::fwrite(scene->data(), 1, scene->size(), file);
            std::fclose(file);
        }
        fs::current_path(dir);
    }
    ~DataDirectory() { fs::current_path(saved); }

private:
    fs::path saved;
};

class CubePartTest : public testing::Test {
protected:
    // The part's stopwatch reads the counter's rate when it is made, in Init.
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        platform::UseVirtualCounter(kTicksPerSecond);
        platform::SetVirtualCounter(0);
    }
    void TearDown() override { platform::UseRealCounter(); }

    // Init and Start as the driver calls them, with what the window and the logo
    // part leave in between: lighting off and the current colour white.
    void Prepare(CubePart& part) {
        part.Init(0, 0);
        lightingAfterInit = glIsEnabled(GL_LIGHTING);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_TEXTURE_2D);
        glShadeModel(GL_SMOOTH);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        part.Start();
    }

    // One frame at show time t, on a frame left red so that what is not cleared shows.
    std::vector<u32> RenderAt(CubePart& part, double t) {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        platform::SetVirtualCounter(std::llround(t * kTicksPerSecond));
        EXPECT_TRUE(part.Render(0, float(t)));
        return ReadFramebufferRgba(kWidth, kHeight);
    }

    HeadlessGl gl{kWidth, kHeight};
    bool lightingAfterInit = false;
};

bool Lit(u32 rgba) {
    return (rgba & 0xFFFFFF) != 0;
}

// Where a line's glyphs may draw: 16 x 16 squares 10 units apart from (x, y),
// one unit of slack for filtering.
struct Box {
    double left, bottom, right, top;
    bool Holds(int px, int py) const {
        return px + 0.5 >= left && px + 0.5 <= right && py + 0.5 >= bottom && py + 0.5 <= top;
    }
};

Box LineBox(const CubeTextLine& line, double scroll) {
    const double y = scroll - line.offset;
    const double width = 10.0 * (std::string_view(line.text).size() - 1) + 16;
    return {line.x - 1.0, y - 1, line.x + width + 1, y + 17};
}

// With nothing else on screen: every pixel drawn belongs to a line of the column
// shifted up by scroll, and every line wholly on screen has ink that starts in its
// first glyph's square and ends in its last one's.
void ExpectColumnAlone(const std::vector<u32>& frame, double scroll) {
    SCOPED_TRACE(testing::Message() << "scroll " << scroll);
    struct Ink {
        int pixels = 0, left = kWidth, right = -1;
    };
    std::vector<Ink> ink(kCubeTextLines);
    int strays = 0;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            if (!Lit(frame[std::size_t(py) * kWidth + px])) {
                continue;
            }
            int line = 0;
            while (line < kCubeTextLines && !LineBox(kCubeText[line], scroll).Holds(px, py)) {
                ++line;
            }
            if (line == kCubeTextLines) {
                ++strays;
                continue;
            }
            Ink& in = ink[line];
            ++in.pixels;
            in.left = std::min(in.left, px);
            in.right = std::max(in.right, px);
        }
    }
    EXPECT_EQ(strays, 0) << "pixels outside every line";
    for (int i = 0; i < kCubeTextLines; ++i) {
        const CubeTextLine& line = kCubeText[i];
        const double y = scroll - line.offset;
        if (y < 0 || y + 16 > kHeight) {
            continue;
        }
        SCOPED_TRACE(line.text);
        const int lastGlyph = line.x + 10 * int(std::string_view(line.text).size() - 1);
        EXPECT_GT(ink[i].pixels, 0);
        EXPECT_GE(ink[i].left, line.x);
        EXPECT_LT(ink[i].left, line.x + 16);
        EXPECT_GE(ink[i].right, lastGlyph);
        EXPECT_LT(ink[i].right, lastGlyph + 16);
    }
}

void ExpectMatrixNear(const GLdouble* got, const GLdouble* want) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::fabs(want[i]))) << "element " << i;
    }
}

GLint GetInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint TexGenMode(GLenum coord) {
    GLint mode = 0;
    glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
    return mode;
}

// The state a frame of the part leaves, whatever the frame before left, with and
// without its scene: culling back faces, blending off with the text's factors kept,
// texture coordinate generation off but still set to the sphere map, the 45 degree
// projection, depth testing on; lighting and the current colour as it found them.
class CubePartState : public CubePartTest, public testing::WithParamInterface<bool> {};

TEST_P(CubePartState, FramesLeaveTheirStateWhateverCameBefore) {
    const bool withScene = GetParam();
    std::unique_ptr<DataDirectory> dir;
    if (!withScene) {
        dir = std::make_unique<DataDirectory>(nullptr);
    }
    CubePart part(0, 0);
    Prepare(part);
    ASSERT_EQ(part.loaded, withScene);
    EXPECT_TRUE(lightingAfterInit) << "the renderer switches lighting on when it is made";
    EXPECT_EQ(TexGenMode(GL_S), GL_SPHERE_MAP);
    EXPECT_EQ(TexGenMode(GL_T), GL_SPHERE_MAP);

    GLdouble perspective[16];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 300.0);
    glGetDoublev(GL_PROJECTION_MATRIX, perspective);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    for (double t : {99.1, 133.0, 160.9}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        glDisable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glEnable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_DEPTH_TEST);
        glColor4f(0.75f, 1, 1, 1);
        RenderAt(part, t);

        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_BACK);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
        EXPECT_EQ(TexGenMode(GL_S), GL_SPHERE_MAP);
        EXPECT_EQ(TexGenMode(GL_T), GL_SPHERE_MAP);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        GLfloat color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        EXPECT_EQ(color[0], 0.75f);
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        ExpectMatrixNear(projection, perspective);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

INSTANTIATE_TEST_SUITE_P(SceneOrNot, CubePartState, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithScene" : "WithoutScene";
                         });

// The first frame has read no time yet: the column is not shifted, so of all 47
// lines only the upper 6 units of "Greets go to" (at y = -10) reach the screen.
TEST_F(CubePartTest, TheFirstFrameShowsOnlyTheTopOfTheFirstLine) {
    DataDirectory dir(nullptr);
    CubePart part(0, 0);
    Prepare(part);
    const std::vector<u32> frame = RenderAt(part, 99.1);
    int ink = 0, strays = 0;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            if (Lit(frame[std::size_t(py) * kWidth + px])) {
                const bool inTop = py < 6 && px >= 10 && px < 10 + 11 * 10 + 16;
                (inTop ? ink : strays) += 1;
            }
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(strays, 0);
}

// Without its scene the part draws the column alone. Its shift follows the time the
// frame before read, 26 units a second: a frame after a jump in time still shows
// the column where the last frame's time puts it.
TEST_F(CubePartTest, WithoutItsSceneTheColumnScrollsAloneAFrameBehindTheClock) {
    DataDirectory dir(nullptr);
    CubePart part(0, 0);
    Prepare(part);
    EXPECT_FALSE(part.loaded);
    EXPECT_EQ(part.list->first, nullptr) << "nothing was added to the list";
    EXPECT_EQ(part.renderer->camera, nullptr) << "the renderer was not set up";

    double previous = 99.0; // the first frame is not shifted
    for (double t : {99.1, 130.0, 131.0, 140.5, 150.0, 158.5}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const std::vector<u32> frame = RenderAt(part, t);
        ExpectColumnAlone(frame, 26 * (previous - 99));
        previous = t;
        if (HasFailure()) {
            WriteRgbPng(TestOutputPath("cube_part_column_failed.png"), frame, kWidth, kHeight,
                        true);
            break;
        }
    }
}

// The part moves the first mesh of the scene it loaded by (+25, +250, +600), then by
// the choreography once per frame: a frame exactly on a bound moves nothing and the
// turn sets the whole rotation.
TEST_F(CubePartTest, TheFirstMeshFollowsTheChoreographyFrameByFrame) {
    Scene* fromFile = new Scene;
    SceneReader reader;
    ASSERT_TRUE(reader.Load("data/cubo.svx", &fromFile));
    ASSERT_NE(fromFile->meshes, nullptr);
    const Vector3 filed = *fromFile->meshes->position;
    delete fromFile;

    CubePart part(0, 0);
    Prepare(part);
    ASSERT_TRUE(part.loaded);
    Mesh& mesh = *part.scene->meshes;
    Vector3& at = *mesh.position;
    EXPECT_FLOAT_EQ(at.x, filed.x + 25);
    EXPECT_FLOAT_EQ(at.y, filed.y + 250);
    EXPECT_FLOAT_EQ(at.z, filed.z + 600);

    Vector3 before = at;
    std::vector<u32> frame = RenderAt(part, 99.1);
    const float a = float(99.1) - 99.0f;
    EXPECT_FLOAT_EQ(at.y, before.y - a / 70);
    EXPECT_EQ(at.x, before.x);
    // The scene is drawn: more is on screen than the top of the first line.
    int outsideFirstLine = 0;
    for (int py = 6; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            outsideFirstLine += Lit(frame[std::size_t(py) * kWidth + px]) ? 1 : 0;
        }
    }
    EXPECT_GT(outsideFirstLine, 1000);

    // a = 33 exactly: between the sinking and the jump left, neither.
    mesh.SetRotation(5, 0, 7);
    before = at;
    RenderAt(part, 132.0);
    EXPECT_EQ(part.motion.a, 33.0f);
    EXPECT_EQ(at.x, before.x);
    EXPECT_EQ(at.y, before.y);
    EXPECT_EQ(mesh.rotation->x, 5.0f);

    before = at;
    RenderAt(part, 140.0);
    EXPECT_EQ(mesh.rotation->x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.rotation->y, -246.0f);
    EXPECT_EQ(mesh.rotation->z, 0.0f);
    EXPECT_FLOAT_EQ(at.y, before.y + 41.0f / 100);

    before = at;
    RenderAt(part, 155.0);
    EXPECT_FLOAT_EQ(mesh.rotation->y, -246.0f) << "the last angle stays";
    EXPECT_FLOAT_EQ(at.x, before.x - 56.0f / 150);
    EXPECT_EQ(at.y, before.y);
    EXPECT_EQ(at.z, before.z);
}

// A scene file that loads but holds no mesh: there is nothing to move, and the
// part still draws the column.
TEST_F(CubePartTest, ASceneWithoutMeshesIsDrawnWithNothingToMove) {
    SvxBuilder svx;
    svx.Header().GlobalInfo().CameraChunk("Camera");
    const std::vector<u8> bytes = svx.Bytes();
    DataDirectory dir(&bytes);
    CubePart part(0, 0);
    Prepare(part);
    ASSERT_TRUE(part.loaded);
    ASSERT_EQ(part.scene->meshes, nullptr);
    double previous = 99.0;
    for (double t : {99.1, 120.0, 140.0, 155.0}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        ExpectColumnAlone(RenderAt(part, t), 26 * (previous - 99));
        previous = t;
    }
}

} // namespace
