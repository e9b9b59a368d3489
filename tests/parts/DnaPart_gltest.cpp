#include "parts/DnaPart.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Counter.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneWriter.h"
#include "support/HeadlessGl.h"

namespace {

constexpr i64 kTicksPerSecond = 1000000;

// The show's 640 x 480 frame, whose parts draw into the band from 100 pixels above the
// bottom to 80 below the top.
constexpr int kWidth = 640, kHeight = 480;
constexpr int kBandY = 100, kBandHeight = 300;

// Where a point at eye distance d lands in the depth range under a perspective with
// the given near and far planes.
double WindowDepth(double d, double nearPlane, double farPlane) {
    const double ndc = (farPlane + nearPlane) / (farPlane - nearPlane) -
                       2 * farPlane * nearPlane / ((farPlane - nearPlane) * d);
    return 0.5 * ndc + 0.5;
}

// One polygon as OpenGL's feedback mode reports it: window x, y and depth per vertex.
struct Polygon {
    std::vector<std::array<float, 3>> vertices;
    bool AllAtDepth(double depth, double tolerance) const {
        return std::all_of(vertices.begin(), vertices.end(),
                           [&](const auto& v) { return std::abs(v[2] - depth) < tolerance; });
    }
    float MinX() const {
        float m = 1e9f;
        for (const auto& v : vertices) {
            m = std::min(m, v[0]);
        }
        return m;
    }
    float MaxX() const {
        float m = -1e9f;
        for (const auto& v : vertices) {
            m = std::max(m, v[0]);
        }
        return m;
    }
    float MinY() const {
        float m = 1e9f;
        for (const auto& v : vertices) {
            m = std::min(m, v[1]);
        }
        return m;
    }
    float MaxY() const {
        float m = -1e9f;
        for (const auto& v : vertices) {
            m = std::max(m, v[1]);
        }
        return m;
    }
};

// The part as the show drives it: Init with the GL context current, then the window's
// initial state, Start at show time 0, and frames at chosen times on a virtual clock.
class DnaPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        platform::UseVirtualCounter(kTicksPerSecond);
        platform::SetVirtualCounter(0);
        saved = std::filesystem::current_path();
    }
    void TearDown() override {
        delete part;
        std::filesystem::current_path(saved);
        platform::UseRealCounter();
    }

    // Runs Init in a working directory of the test's own holding the font and, when
    // given, the scene file as data/dna.svx.
    void InitIn(const char* sceneFile) {
        const auto dir = std::filesystem::path(BREVANTI_BINARY_DIR) / "test-output" / "dna-part" /
                         testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        std::filesystem::copy_file(saved / "data" / "Font.fnt", dir / "data" / "Font.fnt");
        if (sceneFile != nullptr) {
            std::filesystem::copy_file(sceneFile, dir / "data" / "dna.svx");
        }
        std::filesystem::current_path(dir);
        Init();
        std::filesystem::current_path(saved);
    }

    void Init() {
        platform::SetVirtualCounter(0);
        part = new DnaPart(0, 0);
        part->Init(0, 0);
        ShowWindow();
        part->Start();
    }

    // What the window's Show sets after every part's Init.
    static void ShowWindow() {
        glViewport(0, kBandY, kWidth, kBandHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, GLfloat(kWidth) / GLfloat(kHeight), 0.1f, 3000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glShadeModel(GL_SMOOTH);
        glClearColor(0, 0, 0, 0.5f);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glColor4f(1, 1, 1, 0.5f);
    }

    // What the title part leaves for this part's first frame.
    static void LeaveTitleState() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 4.0 / 3.0, 0.1, 900.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_COLOR, GL_ONE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    bool RenderAt(double t) {
        platform::SetVirtualCounter(std::llround(t * kTicksPerSecond));
        glClearColor(0, 0, 0, 1);
        const bool result = part->Render(0, float(t));
        glFinish();
        return result;
    }

    std::vector<Polygon> RenderInFeedback(double t) {
        feedback.assign(std::size_t(1) << 22, 0.0f);
        glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        EXPECT_TRUE(RenderAt(t));
        const GLint count = glRenderMode(GL_RENDER);
        EXPECT_GE(count, 0) << "feedback buffer too small";
        std::vector<Polygon> polygons;
        for (GLint i = 0; i < count;) {
            const GLint token = GLint(feedback[i++]);
            switch (token) {
            case GL_POLYGON_TOKEN: {
                Polygon polygon;
                const GLint n = GLint(feedback[i++]);
                for (GLint k = 0; k < n; ++k, i += 3) {
                    polygon.vertices.push_back({feedback[i], feedback[i + 1], feedback[i + 2]});
                }
                polygons.push_back(polygon);
                break;
            }
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                i += 6;
                break;
            case GL_POINT_TOKEN:
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                i += 3;
                break;
            default: // GL_PASS_THROUGH_TOKEN
                i += 1;
                break;
            }
        }
        return polygons;
    }

    static float DepthAt(int x, int y) {
        float depth = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    static u32 ColourAt(int x, int y) {
        u32 rgba = 0;
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
        return rgba & 0xFFFFFFu;
    }

    // The page squares lie at depth 3 under the 45 degree projection, the text at the
    // middle of its orthographic depth range.
    static std::vector<Polygon> Pages(const std::vector<Polygon>& all) {
        std::vector<Polygon> pages;
        std::copy_if(all.begin(), all.end(), std::back_inserter(pages), [](const Polygon& p) {
            return p.AllAtDepth(WindowDepth(3, 0.1, 3000), 1e-4);
        });
        return pages;
    }
    static std::vector<Polygon> Text(const std::vector<Polygon>& all) {
        std::vector<Polygon> text;
        std::copy_if(all.begin(), all.end(), std::back_inserter(text),
                     [](const Polygon& p) { return p.AllAtDepth(0.5, 1e-6); });
        return text;
    }
    // The spheres, some 2,500 units away, lie behind everything else.
    static std::size_t SpherePolygons(const std::vector<Polygon>& all) {
        return std::size_t(std::count_if(all.begin(), all.end(), [](const Polygon& p) {
            return std::all_of(p.vertices.begin(), p.vertices.end(),
                               [](const auto& v) { return v[2] > WindowDepth(500, 0.1, 3000); });
        }));
    }

    HeadlessGl gl{kWidth, kHeight};
    DnaPart* part = nullptr;
    std::filesystem::path saved;
    std::vector<GLfloat> feedback;
};

// Writes a file of the test's own under test-output/ and returns its path.
template <typename Write> std::string WriteTestFile(const std::string& name, Write write) {
    const auto dir = std::filesystem::path(BREVANTI_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    write(file);
    std::fclose(file);
    return path;
}

// A scene file whose first mesh, once the part has moved it by (-170, 0, +1100), is a
// 4 x 4 square facing the viewer 20 units ahead of the free camera, and whose second
// mesh, which the part leaves alone, is the same square 6 units to the right. The white
// ambient colour also gives the renderer's light 0, so the spheres are lit.
std::string WriteSquaresScene(const std::string& name) {
    auto square = [](const char* meshName, Vector3 centre) {
        Mesh* mesh = new Mesh(meshName);
        mesh->vertexCount = 4;
        mesh->vertices = new Vector3[4]{{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
        mesh->faceCount = 2;
        mesh->faces = new Face[2];
        for (u32 f = 0; f < 2; ++f) {
            mesh->faces[f].indexA = 0;
            mesh->faces[f].indexB = f + 1;
            mesh->faces[f].indexC = f + 2;
        }
        *mesh->position = centre;
        return mesh;
    };
    Scene scene;
    scene.ambient = new Vector3(1, 1, 1);
    scene.background = new Vector3(0, 0, 0);
    scene.AddMesh(square("Still", {6, 0, -20}));
    scene.AddMesh(square("Spun", {170, 0, -1120}));
    return WriteTestFile(name, [&scene](std::FILE* file) { EXPECT_TRUE(WriteScene(file, scene)); });
}

TEST_F(DnaPartTest, LeavesTheLogoPartItsProjectionAndState) {
    Init();
    ASSERT_TRUE(part->loaded);
    GLfloat expected[16];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 3000.0);
    glGetFloatv(GL_PROJECTION_MATRIX, expected);
    LeaveTitleState();

    for (const double t : {65.42, 65.44, 70.0}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(RenderAt(t));
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(projection[i], expected[i]) << "element " << i;
        }
        GLint matrixMode = 0, source = 0, destination = 0, culled = 0;
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetIntegerv(GL_CULL_FACE_MODE, &culled);
        EXPECT_EQ(matrixMode, GL_MODELVIEW);
        EXPECT_EQ(source, GL_ONE);
        EXPECT_EQ(destination, GL_ONE_MINUS_SRC_COLOR);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_EQ(culled, GL_BACK);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        // The colour of the pages stays current for whatever is drawn unlit next.
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[3], 0.0f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(DnaPartTest, ThePagesAndTheLineMoveAFixedStepPerFrame) {
    Init();
    LeaveTitleState();
    // At depth 3 under the 45 degree 4:3 projection a unit is 120.7 pixels of the band's
    // height and 193.1 of its width; the view axis passes through (320, 250).
    const double halfHeight = 3 * std::tan(22.5 * M_PI / 180);
    const double unit = kBandHeight / 2 / halfHeight;
    const double across = kWidth / 2 / (halfHeight * 4 / 3);
    struct Frame {
        double t;
        std::vector<double> pageTops; // only the first two pages reach into the band
        double offsetAfter;
    };
    const Frame frames[] = {
        {65.42, {250, 250 - 0.998 * unit}, -0.9},
        {65.44, {250 + 0.1 * unit, 250 + (0.1 - 0.998) * unit}, -0.8},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.t);
        const std::vector<Polygon> polygons = RenderInFeedback(frame.t);

        // 50 steps of 0.002 added one by one in single precision: near the sum, but
        // not the float nearest to it.
        EXPECT_NEAR(part->motion.stripOffset, frame.offsetAfter, 1e-5);
        EXPECT_NE(part->motion.stripOffset, float(frame.offsetAfter));

        // Clipping may cut a page into several triangles; together they span the column.
        std::vector<double> tops;
        float left = 1e9f, right = -1e9f;
        for (const Polygon& page : Pages(polygons)) {
            const double top = page.MaxY();
            if (std::none_of(tops.begin(), tops.end(),
                             [top](double seen) { return std::abs(seen - top) < 0.05; })) {
                tops.push_back(top);
            }
            left = std::min(left, page.MinX());
            right = std::max(right, page.MaxX());
        }
        EXPECT_NEAR(left, 320 - 1.6 * across, 0.05); // the column from x -1.6 to -0.6
        EXPECT_NEAR(right, 320 - 0.6 * across, 0.05);
        std::sort(tops.rbegin(), tops.rend());
        ASSERT_EQ(tops.size(), frame.pageTops.size());
        for (std::size_t i = 0; i < tops.size(); ++i) {
            EXPECT_NEAR(tops[i], frame.pageTops[i], 0.05) << "page " << i;
        }

        // 29 characters, 15 units apart at scale 1.5, the last glyph 24 units wide,
        // starting at 30 x offset - 200: the line's right end shows where it starts.
        const std::vector<Polygon> text = Text(polygons);
        ASSERT_FALSE(text.empty());
        float lineEnd = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const Polygon& glyph : text) {
            lineEnd = std::max(lineEnd, glyph.MaxX());
            bottom = std::min(bottom, glyph.MinY());
            top = std::max(top, glyph.MaxY());
        }
        EXPECT_NEAR(lineEnd, 30 * frame.offsetAfter - 200 + 28 * 15 + 24, 0.01);
        EXPECT_NEAR(bottom, kBandY + 20 * kBandHeight / 480.0, 0.01);
        EXPECT_NEAR(top, kBandY + 44 * kBandHeight / 480.0, 0.01);
    }
}

TEST_F(DnaPartTest, ThePagesReadTheRightWayUp) {
    Init();
    LeaveTitleState();
    ASSERT_TRUE(RenderAt(65.42));
    // On the first frame the top page spans the column from the band's middle (y = 250)
    // down one unit, 120.7 pixels, so a row of the 256-row page is 0.47 pixels high. Its
    // prose starts at the top, leaving its last rows blank: the text's light shows in the
    // page's first rows and none in its last ones. (Only the text has green in the column:
    // the spheres and the helix behind it are red.)
    const double row = 120.7 / 256;
    auto textIn = [&](int fromRow, int toRow) {
        int lit = 0;
        for (int y = int(std::ceil(250 - toRow * row)); y <= int(250 - fromRow * row); ++y)
            for (int x = 12; x < 203; ++x)
                lit += ((ColourAt(x, y) >> 8) & 0xFF) > 60;
        return lit;
    };
    EXPECT_GT(textIn(2, 13), 100); // the first two lines
    EXPECT_EQ(textIn(249, 255), 0);
}

TEST_F(DnaPartTest, TheFrameBeforeGivesTheSceneItsProjectionAndAngleAndTheSpheresTheirBlend) {
    InitIn(WriteSquaresScene("dna_part_squares.svx").c_str());
    ASSERT_TRUE(part->loaded);
    Mesh* spun = part->scene->meshes;
    ASSERT_STREQ(spun->name, "Spun");

    // A projection and blend factors no frame of the part sets, to be seen in its first;
    // depth testing on, so that the depth buffer shows where the squares were drawn.
    LeaveTitleState();
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_ZERO, GL_ZERO);

    const float kNoSquare = -1;
    struct Frame {
        double t;
        float centreDepth; // kNoSquare: the spun square faced away and was culled
        bool spheresBlack;
    };
    const Frame frames[] = {
        // The loaded angle under the inherited projection; the spheres blended to nothing.
        {66.0, float(WindowDepth(20, 1, 100)), true},
        // 66 s x 300 = 19800 degrees (55 turns): facing the viewer.
        {66.5, float(WindowDepth(20, 0.1, 3000)), false},
        // 66.5 s x 300 = 19950 degrees, 150 past the last turn: facing away.
        {67.0, kNoSquare, false},
        // 67 s x 300 = 20100 degrees, 300 past the last turn: turned 60 degrees.
        {67.6, float(WindowDepth(20, 0.1, 3000)), false},
    };
    const int centreX = kWidth / 2, centreY = kBandY + kBandHeight / 2;
    const int stillX = centreX + 174; // 6 units right at distance 20
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.t);
        ASSERT_TRUE(RenderAt(frame.t));
        EXPECT_EQ(spun->rotation->y, float(frame.t) * 300.0f); // stored as is, never wrapped
        EXPECT_EQ(spun->position->x, 0.0f);
        EXPECT_EQ(spun->position->z, -20.0f);
        if (frame.centreDepth == kNoSquare) {
            EXPECT_GT(DepthAt(centreX, centreY), WindowDepth(1000, 0.1, 3000));
        } else {
            EXPECT_NEAR(DepthAt(centreX, centreY), frame.centreDepth, 1e-5);
        }
        // The other mesh is neither moved nor spun.
        EXPECT_EQ(part->scene->meshes->next->rotation->y, 0.0f);
        EXPECT_LT(DepthAt(stillX, centreY), WindowDepth(1000, 0.1, 3000));
        // The top right of the band shows only the spheres.
        EXPECT_EQ(ColourAt(630, kBandY + kBandHeight - 10) == 0, frame.spheresBlack);
    }
}

TEST_F(DnaPartTest, WithoutAHelixItDrawsTheRest) {
    struct Case {
        const char* what;
        std::string sceneFile; // empty: no data/dna.svx at all
        bool loaded;
    };
    const std::string notAScene = WriteTestFile(
        "dna_part_not_a_scene.svx", [](std::FILE* file) { std::fputs("GIF89a", file); });
    const std::string noMesh = WriteTestFile("dna_part_no_mesh.svx", [](std::FILE* file) {
        Scene empty;
        empty.ambient = new Vector3(1, 1, 1);
        EXPECT_TRUE(WriteScene(file, empty));
    });
    const Case cases[] = {
        {"no scene file", "", false},
        {"not a scene file", notAScene, false},
        {"a scene without meshes", noMesh, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete part;
        InitIn(c.sceneFile.empty() ? nullptr : c.sceneFile.c_str());
        EXPECT_EQ(part->loaded, c.loaded);
        LeaveTitleState();
        for (const double t : {66.0, 66.02}) {
            const std::vector<Polygon> polygons = RenderInFeedback(t);
            EXPECT_GT(SpherePolygons(polygons), 100u);
            EXPECT_FALSE(Pages(polygons).empty());
            EXPECT_FALSE(Text(polygons).empty());
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
}

} // namespace
