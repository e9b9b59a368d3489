// The cube part at the level of its calls over its whole window at 60 frames a
// second: the first mesh's choreography frame by frame against the windows of
// its moves, the text column's lines, places and scroll, the state at each
// draw, the order of the steps and Init's sphere map.

#include "parts/CubePart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneReader.h"
#include "support/PartCalls.h"
#include "texture/Texture.h"

using namespace partcalls;

namespace {

constexpr int kFirstFrame = 5947; // 99.1166 s; frame 5946 is 99.0999985 s
constexpr int kLastFrame = 9661;  // the first frame past 161 s, still drawn

// With a scene of one small mesh in place of the show's, so that the frames cost
// little; the part moves whatever its first mesh is.
struct Fixture {
    CubePart* cube = new CubePart(0, 0);
    RecordedPart run{cube};
    std::string folder = SmallSceneFolder("cubo.svx");
    Fixture() { run.Init(folder); }
};

// The mesh's moves, each in force from its first frame to its last at 60 fps
// (a = t - 99 in single precision; frames 7920 and 9120 land on 33 and 53 exactly
// and move nothing).
enum class Move { Sink, JumpLeft, SpinRise, JumpRight, Drop, Drift, None };
struct MoveWindow {
    Move move;
    int first, last;
};
const MoveWindow kMoves[] = {
    {Move::Sink, kFirstFrame, 7919}, {Move::JumpLeft, 7921, 7925}, {Move::SpinRise, 7926, 9119},
    {Move::JumpRight, 9121, 9125},   {Move::Drop, 9126, 9132},     {Move::Drift, 9133, kLastFrame},
};

Move MoveAt(int n) {
    for (const MoveWindow& w : kMoves) {
        if (n >= w.first && n <= w.last) {
            return w.move;
        }
    }
    return Move::None;
}

// The first mesh's transform in a frame: its translation and its rotations about
// X, Y and Z, as the renderer sends them (a zero angle sends no rotation).
struct Placed {
    std::vector<double> at;
    double angle[3] = {0, 0, 0};
};
Placed FirstMesh(const gl::Recorder& rec) {
    Placed placed;
    std::size_t i = 0;
    while (i < rec.Calls().size() && rec.Calls()[i].fn != gl::Fn::gluLookAt) {
        ++i;
    }
    for (; i < rec.Calls().size() && rec.Calls()[i].fn != gl::Fn::glBegin; ++i) {
        const gl::Call& c = rec.Calls()[i];
        if (c.fn == gl::Fn::glTranslatef && placed.at.empty()) {
            placed.at = {c.Real(0), c.Real(1), c.Real(2)};
        }
        if (c.fn == gl::Fn::glRotatef) {
            for (int axis = 0; axis < 3; ++axis) {
                if (c.Real(1 + axis) == 1) {
                    placed.angle[axis] = c.Real(0);
                }
            }
        }
    }
    return placed;
}

TEST(CubePartCalls, FirstMeshFollowsTheChoreographyFrameByFrame) {
    Fixture f;
    SceneReader reader;
    Scene* file = new Scene;
    ASSERT_TRUE(reader.Load((f.folder + "/data/cubo.svx").c_str(), &file));
    std::unique_ptr<Scene> owned(file);
    // Placed 25 right, 250 up and 600 nearer than the file has it.
    float x = file->meshes->position->x + 25.0f;
    float y = file->meshes->position->y + 250.0f;
    const float z = file->meshes->position->z + 600.0f;
    const Vector3 loaded = *file->meshes->rotation;
    float spin = loaded.y;
    bool turned = false;
    f.run.Frames(kFirstFrame, kLastFrame, [&](int n) {
        const float a = float(FrameTime(n)) - 99.0f;
        switch (MoveAt(n)) {
        case Move::Sink:
            y -= a / 70;
            break;
        case Move::JumpLeft:
            x -= 2;
            break;
        case Move::SpinRise:
            spin = -6 * a;
            turned = true;
            y += a / 100;
            break;
        case Move::JumpRight:
            x += 15;
            break;
        case Move::Drop:
            y -= 60;
            break;
        case Move::Drift:
            x -= a / 150;
            break;
        case Move::None:
            break;
        }
        const Placed placed = FirstMesh(f.run.rec());
        ASSERT_EQ(placed.at.size(), 3u) << "frame " << n;
        ASSERT_NEAR(placed.at[0], x, 1e-3) << "frame " << n;
        ASSERT_NEAR(placed.at[1], y, 1e-3) << "frame " << n;
        ASSERT_NEAR(placed.at[2], z, 1e-3) << "frame " << n;
        ASSERT_NEAR(placed.angle[1], spin, 1e-3) << "frame " << n;
        // The turn sets the whole rotation: nothing about X or Z once it has begun.
        ASSERT_EQ(placed.angle[0], turned ? 0.0 : loaded.x) << "frame " << n;
        ASSERT_EQ(placed.angle[2], turned ? 0.0 : loaded.z) << "frame " << n;
    });
}

// The column's lines: offset below the scroll and x; the wording of the lists is
// free, the headings and credits are not.
struct Line {
    int offset, x;
    const char* text; // nullptr: a list entry
};
std::vector<Line> Column() {
    std::vector<Line> lines = {{10, 10, "Greets go to"}};
    for (int k = 0; k < 27; ++k) {
        lines.push_back({50 + 20 * k, 10, nullptr});
    }
    lines.push_back({610, 10, "Special thanks to Selvane's members for their great support"});
    for (int k = 0; k < 5; ++k) {
        lines.push_back({650 + 20 * k, 10, nullptr});
    }
    lines.push_back({770, 10, "Special greets to"});
    for (int k = 0; k < 7; ++k) {
        lines.push_back({810 + 20 * k, 10, nullptr});
    }
    lines.push_back({970, 240, "Music: Kanu"});
    lines.push_back({990, 240, "GFX 3D: Brem"});
    lines.push_back({1010, 240, "Logo: Sibra"});
    lines.push_back({1030, 200, "Code & GFX 2D: Tovrel"});
    lines.push_back({1050, 50, nullptr});
    return lines;
}

TEST(CubePartCalls, TextColumnScrollsWithTheFrameBefore) {
    Fixture f;
    const std::vector<Line> column = Column();
    ASSERT_EQ(column.size(), 47u);
    std::vector<std::string> firstWords;
    float before = 0.0f; // a of the frame before; 0 before the part's first frame
    f.run.Frames(kFirstFrame, kLastFrame, [&](int n) {
        const float scroll = before * 26.0f;
        before = float(FrameTime(n)) - 99.0f;
        const gl::Recorder& rec = f.run.rec();
        ASSERT_EQ(rec.Texts().size(), column.size()) << "frame " << n;
        for (std::size_t k = 0; k < column.size(); ++k) {
            const gl::Text& text = rec.Texts()[k];
            const Printed printed = Decode(text, f.run.FontBase());
            ASSERT_EQ(printed.set, 0) << "line " << k;
            if (column[k].text != nullptr) {
                ASSERT_EQ(printed.text, column[k].text) << "line " << k;
            }
            ASSERT_NEAR(text.At().first, column[k].x, 1e-9) << "line " << k;
            ASSERT_NEAR(text.At().second, double(scroll - float(column[k].offset)), 1e-3)
                << "line " << k << " frame " << n;
            ASSERT_DOUBLE_EQ(text.Scale(), 1.0);
            const gl::RecordedState& st = text.state;
            ASSERT_TRUE(st.Enabled(GL_BLEND) && !st.Enabled(GL_TEXTURE_GEN_S) &&
                        !st.Enabled(GL_TEXTURE_GEN_T));
            ASSERT_EQ(st.blendSrc, GLenum(GL_ONE_MINUS_SRC_ALPHA));
            ASSERT_EQ(st.blendDst, GLenum(GL_ONE));
            if (n == kFirstFrame) {
                firstWords.push_back(printed.text);
            }
        }
    });
    // The special greets' lines and the closing line stay within their widths.
    ASSERT_EQ(firstWords.size(), column.size());
    for (int k = 36; k < 42; ++k) {
        EXPECT_LE(firstWords[k].size(), 61u) << firstWords[k];
    }
    EXPECT_EQ(firstWords[46].rfind("Brevanti", 0), 0u) << firstWords[46];
    EXPECT_LE(firstWords[46].size(), 52u);
}

TEST(CubePartCalls, SceneUnderItsOwnProjectionEnvironmentMappedThenTheText) {
    Fixture f;
    const GLuint environment = f.cube->environment->glName;
    for (const int n : {kFirstFrame, 7923, 9000, kLastFrame}) {
        f.run.Frame(n);
        const gl::Recorder& rec = f.run.rec();
        using gl::Fn;
        const std::vector<Fn> opening = {Fn::glCullFace,     Fn::glEnable,     Fn::glDisable,
                                         Fn::glClear,        Fn::glMatrixMode, Fn::glLoadIdentity,
                                         Fn::gluPerspective, Fn::glMatrixMode, Fn::glLoadIdentity,
                                         Fn::glEnable,       Fn::glEnable,     Fn::glBindTexture};
        const std::vector<Fn> steps = rec.Steps();
        ASSERT_GE(steps.size(), opening.size());
        EXPECT_EQ(std::vector<Fn>(steps.begin(), steps.begin() + opening.size()), opening);
        EXPECT_EQ(rec.Calls()[0].Int(0), GL_BACK);
        EXPECT_EQ(rec.Calls()[1].Int(0), GL_CULL_FACE);
        EXPECT_EQ(rec.Calls()[2].Int(0), GL_BLEND);
        ASSERT_FALSE(rec.Blocks().empty());
        const gl::Matrix view = gl::PerspectiveMatrix(45, 4.0 / 3.0, 0.1, 300);
        for (const gl::Block& b : rec.Blocks()) {
            ASSERT_EQ(b.mode, GLenum(GL_TRIANGLES));
            ASSERT_LT(b.call, rec.Texts().front().call) << "the scene comes before the text";
            const gl::RecordedState& st = b.state;
            ASSERT_TRUE(st.Enabled(GL_TEXTURE_GEN_S) && st.Enabled(GL_TEXTURE_GEN_T) &&
                        st.Enabled(GL_CULL_FACE) && !st.Enabled(GL_BLEND));
            ASSERT_EQ(st.cullFace, GLenum(GL_BACK));
            ASSERT_EQ(st.texture, environment);
            ASSERT_LT(Distance(st.projection, view), 1e-9);
        }
        EXPECT_EQ(rec.Calls().back().fn, Fn::glDisable);
        EXPECT_EQ(rec.Calls().back().Int(0), GL_BLEND);
    }
}

TEST(CubePartCalls, InitSetsTheSphereMapOnce) {
    CubePart* cube = new CubePart(0, 0);
    RecordedPart run{cube};
    run.Init();
    for (const GLenum coord : {GL_S, GL_T}) {
        EXPECT_EQ(run.rec().State().texGen.at({coord, GL_TEXTURE_GEN_MODE}), GL_SPHERE_MAP);
    }
    run.Frame(kFirstFrame);
    EXPECT_EQ(run.rec().Count(gl::Fn::glTexGeni), 0u);
}

} // namespace
