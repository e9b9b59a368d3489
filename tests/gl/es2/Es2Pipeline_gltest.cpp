// The GLES 2 pipeline against the desktop driver's fixed-function pipeline: each
// scene of SceneCases.h is drawn by both at 640 x 480 and the pictures must agree
// within the show's allowance (a mean under 1.5 levels, under 1 % of channels off
// by more than 24). Both pictures of every case are kept in
// build/test-output/es2/ to be looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SceneCases.h"
#include "gl/es2/Es2Pipeline.h"
#include "support/FrameDifference.h"
#include "support/HeadlessGl.h"
#include "support/Png.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Case {
    const char* name;
    void (*driver)(DesktopGl&);
    void (*pipeline)(es2::Pipeline&);
    double maxMean;  // levels
    double maxLarge; // share of channels off by more than 24
};

template <class F>
Case Make(const char* name, F draw, double maxMean = 0.5, double maxLarge = 0.002) {
    return Case{name, draw, draw, maxMean, maxLarge};
}

const Case kCases[] = {
    Make("lit_spheres_smooth", [](auto& gl) { LitSpheres(gl, false); }),
    Make("lit_spheres_flat", [](auto& gl) { LitSpheres(gl, true); }),
    Make("fogged_inside_spheres", [](auto& gl) { FoggedInsideSpheres(gl); }),
    Make("fog_modes_and_attenuation", [](auto& gl) { FogModesAndAttenuation(gl); }),
    Make("sphere_mapped", [](auto& gl) { SphereMapped(gl); }),
    Make("font_lists", [](auto& gl) { FontLists(gl); }),
    Make("blended_strips", [](auto& gl) { BlendedStrips(gl); }),
    Make("saved_attributes", [](auto& gl) { SavedAttributes(gl); }),
};

std::vector<u32> DrawWithDriver(const Case& c) {
    HeadlessGl context(kWidth, kHeight);
    EXPECT_TRUE(context.ok());
    DesktopGl gl;
    c.driver(gl);
    glFinish();
    return ReadFramebufferRgba(kWidth, kHeight);
}

std::vector<u32> DrawWithPipeline(const Case& c) {
    HeadlessGl context(kWidth, kHeight, HeadlessGl::Api::Es2);
    EXPECT_TRUE(context.ok());
    es2::Pipeline gl;
    EXPECT_TRUE(gl.ok()) << gl.error();
    c.pipeline(gl);
    std::vector<u32> pixels(std::size_t(kWidth) * kHeight);
    gl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class Es2PipelineScene : public ::testing::TestWithParam<Case> {};

TEST_P(Es2PipelineScene, DrawsWhatTheDriverDraws) {
    const Case& c = GetParam();
    const std::vector<u32> driver = DrawWithDriver(c);
    const std::vector<u32> pipeline = DrawWithPipeline(c);
    const std::string stem = TestOutputPath(std::string("es2/") + c.name);
    std::filesystem::create_directories(std::filesystem::path(stem).parent_path());
    EXPECT_TRUE(WriteRgbPng(stem + "_driver.png", driver, kWidth, kHeight, true));
    EXPECT_TRUE(WriteRgbPng(stem + "_es2.png", pipeline, kWidth, kHeight, true));
    const FrameDifference d = CompareFrames(driver, pipeline);
    std::printf("%s: mean %.3f levels, %.4f %% of channels off by more than %d\n", c.name,
                d.meanLevels, 100.0 * d.largeShare, FrameDifference::kLarge);
    EXPECT_LT(d.meanLevels, c.maxMean);
    EXPECT_LT(d.largeShare, c.maxLarge);
    // Not an empty picture agreeing with an empty picture.
    int lit = 0;
    for (u32 p : driver) {
        lit += (p & 0xFFFFFF) != (driver[0] & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_GT(lit, kWidth * kHeight / 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, Es2PipelineScene, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a textured inside-out sphere leaves current is what the next primitives
// inherit (the show's particles draw with the spheres' last normal).
TEST(Es2Pipeline, SphereLeavesGlusNormalAndTextureCoordinates) {
    float normal[4] = {};
    float texCoord[4] = {};
    {
        HeadlessGl context(64, 64);
        ASSERT_TRUE(context.ok());
        GLUquadric* q = gluNewQuadric();
        gluQuadricTexture(q, GL_TRUE);
        gluQuadricOrientation(q, GLU_INSIDE);
        gluSphere(q, 3.0, 7, 5);
        gluDeleteQuadric(q);
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    }
    HeadlessGl context(64, 64, HeadlessGl::Api::Es2);
    ASSERT_TRUE(context.ok());
    es2::Pipeline gl;
    es2::Quadric* q = gl.NewQuadric();
    gl.QuadricTexture(q, true);
    gl.QuadricOrientation(q, GLU_INSIDE);
    gl.Sphere(q, 3.0, 7, 5);
    gl.DeleteQuadric(q);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(gl.CurrentNormal()[k], normal[k]) << k;
    }
    EXPECT_FLOAT_EQ(gl.CurrentTexCoord()[0], texCoord[0]);
    EXPECT_FLOAT_EQ(gl.CurrentTexCoord()[1], texCoord[1]);
}

// Glyphs that only move the modelview between them go to the GPU together.
TEST(Es2Pipeline, ListsReplayedUnderMovingMatricesDrawInOneCall) {
    HeadlessGl context(64, 64, HeadlessGl::Api::Es2);
    ASSERT_TRUE(context.ok());
    es2::Pipeline gl;
    const unsigned base = gl.GenLists(2);
    for (unsigned i = 0; i < 2; ++i) {
        gl.NewList(base + i, GL_COMPILE);
        gl.Begin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            gl.Vertex2i(k == 1 || k == 2 ? 1 : 0, k >= 2 ? 1 : 0);
        }
        gl.End();
        gl.Translated(1.5, 0.0, 0.0);
        gl.EndList();
    }
    EXPECT_EQ(gl.DrawCalls(), 0); // compiling draws nothing
    const signed char text[] = {0, 1, 0, 1, 1, -1, 7};
    gl.ListBase(base);
    gl.CallLists(7, GL_BYTE, text); // -1 and 7 name no list
    gl.Finish();
    EXPECT_EQ(gl.DrawCalls(), 1);
    EXPECT_FLOAT_EQ(gl.Modelview().m[12], 7.5f); // five lists, five advances
    gl.DeleteLists(base, 2);
    gl.CallLists(2, GL_BYTE, text);
    gl.Finish();
    EXPECT_EQ(gl.DrawCalls(), 1);
}

// The state keeper reads the list base to replay a text; GLES 2 has no such
// name, and WebGL logs every query of one as an error.
TEST(Es2Pipeline, AnswersTheFixedFunctionQueriesItself) {
    HeadlessGl context(8, 8, HeadlessGl::Api::Es2);
    ASSERT_TRUE(context.ok());
    es2::Pipeline gl;
    gl.ListBase(1234);
    GLint base = 0;
    GLint lights = 0;
    gl.GetIntegerv(GL_LIST_BASE, &base);
    gl.GetIntegerv(GL_MAX_LIGHTS, &lights);
    EXPECT_EQ(base, 1234);
    EXPECT_EQ(lights, 8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Es2Pipeline, ReadsBackInEitherByteOrder) {
    HeadlessGl context(8, 8, HeadlessGl::Api::Es2);
    ASSERT_TRUE(context.ok());
    es2::Pipeline gl;
    gl.ClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    unsigned char rgba[4 * 64];
    unsigned char bgra[4 * 64];
    gl.ReadPixels(0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.ReadPixels(0, 0, 8, 8, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_NEAR(rgba[1], 128, 1);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(bgra[0], 0);
    EXPECT_EQ(bgra[2], 255);
}

// A driver that cannot place one uniform (it answers -1, as glGetUniformLocation
// does for a name the program lacks).
const char* unplaced = "";
int LookupWithout(const char* name, int place) {
    return std::string(name) == unplaced ? -1 : place;
}
int LookupNone(const char*, int) {
    return -1;
}

// A program without a uniform its drawing reads is an error that names it, never
// a black picture: at once when it is the first program, when first needed
// otherwise; a uniform the drawing does not read may be missing.
TEST(Es2Pipeline, AProgramMissingAUniformItReadsIsAnErrorNamingIt) {
    {
        HeadlessGl context(64, 64, HeadlessGl::Api::Es2);
        ASSERT_TRUE(context.ok());
        es2::SetUniformLookup(LookupNone);
        es2::Pipeline gl;
        es2::SetUniformLookup(nullptr);
        EXPECT_FALSE(gl.ok());
        EXPECT_EQ(gl.error(),
                  "the linked program for plain drawing has no uniform u_projection (the driver "
                  "could not place it)");
    }
    const struct {
        const char* uniform;
        void (*draw)(es2::Pipeline&);
        const char* says; // empty: the drawing does not read it
    } cases[] = {
        {"u_fogColor", [](es2::Pipeline& gl) { FoggedInsideSpheres(gl); },
         "the linked program for lit, textured, fogged drawing has no uniform u_fogColor"},
        {"u_texture", [](es2::Pipeline& gl) { FoggedInsideSpheres(gl); },
         "the linked program for lit, textured, fogged drawing has no uniform u_texture"},
        {"u_lightDiffuse", [](es2::Pipeline& gl) { LitSpheres(gl, false); }, "u_lightDiffuse"},
        {"u_lightSpot", [](es2::Pipeline& gl) { BlendedStrips(gl); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uniform);
        HeadlessGl context(64, 64, HeadlessGl::Api::Es2);
        ASSERT_TRUE(context.ok());
        unplaced = c.uniform;
        es2::SetUniformLookup(LookupWithout);
        es2::Pipeline gl;
        EXPECT_TRUE(gl.ok()) << gl.error();
        c.draw(gl);
        gl.Finish();
        es2::SetUniformLookup(nullptr);
        if (c.says[0] == '\0') {
            EXPECT_TRUE(gl.ok()) << gl.error();
        } else {
            EXPECT_NE(gl.error().find(c.says), std::string::npos) << gl.error();
        }
    }
}

} // namespace
