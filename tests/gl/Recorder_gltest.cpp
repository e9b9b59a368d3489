// The recorder as a test reads it: blocks with their vertices and state, texts
// with their place, the order of the steps, and the display lists it runs.

#include "gl/Recorder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gl/Gl.h"
#include "support/HeadlessGl.h"

namespace {

// A glyph list as the font makes it: a quad and a step to the right.
GLuint MakeGlyphs(int count) {
    const GLuint base = gl::GenLists(count);
    for (int g = 0; g < count; ++g) {
        gl::NewList(base + GLuint(g), GL_COMPILE);
        gl::Begin(GL_QUADS);
        gl::TexCoord2f(0.5f, 0.25f);
        gl::Vertex2i(0, 0);
        gl::Vertex2i(16, 0);
        gl::Vertex2i(16, 16);
        gl::Vertex2i(0, 16);
        gl::End();
        // The step is part of the list, so it moves the matrix whenever the glyph is run, and the
        // next glyph lands 10 units further right before scaling.
        gl::Translated(10.0, 0.0, 0.0);
        gl::EndList();
    }
    return base;
}

// The text is printed between a push and a pop of both matrices, so the modelview left behind is
// the one the triangles had, moved by (1, 2, -5). Blending goes off at the end, which lets a test
// tell a block's own copy of the state from the state reached last.
void DrawScene(GLuint glyphs) {
    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    glu::Perspective(45.0, 4.0 / 3.0, 0.1, 100.0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    gl::Fogi(GL_FOG_MODE, GL_EXP2);
    gl::TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl::Translatef(1.0f, 2.0f, -5.0f);
    gl::Begin(GL_TRIANGLES);
    gl::Color3f(1.0f, 0.5f, 0.25f);
    gl::Vertex3f(0, 0, 0);
    gl::Vertex3f(1, 0, 0);
    gl::Vertex3f(0, 1, 0);
    gl::End();
    // A text on the font's page, as the font prints it.
    gl::MatrixMode(GL_PROJECTION);
    gl::PushMatrix();
    gl::LoadIdentity();
    gl::Ortho(0.0, 640.0, 0.0, 480.0, -100.0, 100.0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::PushMatrix();
    gl::LoadIdentity();
    gl::Translated(120.0, 30.0, 0.0);
    gl::Scalef(1.5f, 1.5f, 1.5f);
    // The offsets start at 1, so the base is one lower than the first list: byte 1 names glyphs
    // and byte 2 names glyphs + 1.
    gl::ListBase(glyphs - 1);
    gl::CallLists(3, GL_BYTE, "\x01\x02\x01");
    // glPopMatrix works on the stack of the current mode, so each pop needs its mode set first.
    gl::MatrixMode(GL_PROJECTION);
    gl::PopMatrix();
    gl::MatrixMode(GL_MODELVIEW);
    gl::PopMatrix();
    gl::Disable(GL_BLEND);
}

class RecorderTest : public ::testing::TestWithParam<gl::Recorder::Mode> {
protected:
    // As a member, the context exists before a test makes its recorder and outlives it.
    HeadlessGl context{64, 64};
};

TEST_P(RecorderTest, ReadsBlocksTextsAndStateWhetherForwardingOrNot) {
    ASSERT_TRUE(context.ok());
    gl::Recorder recorder(GetParam());
    recorder.Start();
    const GLuint glyphs = MakeGlyphs(2);
    // Drops the calls that made the lists, so the steps begin with DrawScene's glMatrixMode. The
    // lists themselves have to stay known, since the print still takes its texture coordinate from
    // them.
    recorder.Clear();
    DrawScene(glyphs);
    recorder.Stop();
    EXPECT_EQ(gl::active, &gl::Driver()) << "Stop gives the driver back";

    // Only the triangles count as a block; the glyphs' quads, run through glCallLists, come out as
    // a text.
    ASSERT_EQ(recorder.Blocks().size(), 1u);
    const gl::Block& block = recorder.Blocks()[0];
    EXPECT_EQ(block.mode, GLenum(GL_TRIANGLES));
    EXPECT_EQ(block.vertices.size(), 3u);
    EXPECT_EQ(block.state.blendSrc, GLenum(GL_ONE));
    EXPECT_EQ(block.state.blendDst, GLenum(GL_ONE_MINUS_SRC_COLOR));
    EXPECT_TRUE(block.state.Enabled(GL_BLEND));
    EXPECT_EQ(block.state.Fog(GL_FOG_MODE), double(GL_EXP2));
    EXPECT_EQ(block.state.texGen.at({GL_S, GL_TEXTURE_GEN_MODE}), GL_SPHERE_MAP);
    // Matrices are stored by columns, as OpenGL stores them, so elements 12 to 14 hold the
    // translation.
    EXPECT_DOUBLE_EQ(block.state.modelview[12], 1.0);
    EXPECT_DOUBLE_EQ(block.state.modelview[14], -5.0);
    // gluPerspective puts the cotangent of half the angle here, about 2.414 for 45 degrees.
    EXPECT_NEAR(block.state.projection[5], 1.0 / std::tan(22.5 * M_PI / 180.0), 1e-12);

    ASSERT_EQ(recorder.Texts().size(), 1u);
    const gl::Text& text = recorder.Texts()[0];
    EXPECT_EQ(text.Glyphs(), (std::vector<long>{long(glyphs), long(glyphs) + 1, long(glyphs)}));
    EXPECT_NEAR(text.At().first, 120.0, 1e-9);
    EXPECT_NEAR(text.At().second, 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(text.Scale(), 1.5);
    EXPECT_FALSE(recorder.State().Enabled(GL_BLEND));
    // The lists' steps have moved nothing that outlives the print...
    EXPECT_DOUBLE_EQ(recorder.State().modelview[12], 1.0);
    // ...but the current texture coordinate is the glyphs' last one.
    EXPECT_FLOAT_EQ(recorder.State().texCoord[1], 0.25f);
    // The last colour was set by glColor3f, which makes alpha 1.
    EXPECT_FLOAT_EQ(recorder.State().color[3], 1.0f);

    const std::vector<gl::Fn> steps = recorder.Steps();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], gl::Fn::glMatrixMode);
    EXPECT_EQ(steps[2], gl::Fn::gluPerspective);
    EXPECT_EQ(recorder.Count(gl::Fn::glCallLists), 1u);
    EXPECT_EQ(recorder.Count(gl::Fn::glVertex3f), 3u);
    const std::string dump = recorder.Dump();
    // The dump writes enums as numbers: GL_ONE is 1, GL_ONE_MINUS_SRC_COLOR is 769 and GL_BYTE is
    // 5120. The offsets' array shows as & with its bytes after the call, and 4/3 is cut to nine
    // significant digits.
    EXPECT_NE(dump.find("glBlendFunc(1, 769)\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("glCallLists(3, 5120, &) \"\\x01\\x02\\x01\"\n"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("gluPerspective(45, 1.33333333, 0.1, 100)\n"), std::string::npos) << dump;
}

// Runs the fixture's TEST_P bodies in both modes, the one further down included.
INSTANTIATE_TEST_SUITE_P(Modes, RecorderTest,
                         ::testing::Values(gl::Recorder::Forward, gl::Recorder::Alone));

// A text's glyphs are read as glCallLists reads its offsets: by their type,
// not always as signed bytes.
TEST_P(RecorderTest, ReadsATextsGlyphsByTheTypeOfItsOffsets) {
    ASSERT_TRUE(context.ok());
    gl::Recorder recorder(GetParam());
    recorder.Start();
    // The test makes no lists at these names: the glyphs must follow from the base and the offsets
    // alone.
    gl::ListBase(1000);
    // As a signed byte 200 would be -56 and name list 944; read unsigned it names 1200.
    const GLubyte bytes[] = {1, 200};
    gl::CallLists(2, GL_UNSIGNED_BYTE, bytes);
    const GLushort shorts[] = {2, 40000};
    gl::CallLists(2, GL_UNSIGNED_SHORT, shorts);
    gl::CallLists(2, GL_BYTE, "\x01\x7f");
    recorder.Stop();
    ASSERT_EQ(recorder.Texts().size(), 3u);
    EXPECT_EQ(recorder.Texts()[0].Glyphs(), (std::vector<long>{1001, 1200}));
    EXPECT_EQ(recorder.Texts()[1].Glyphs(), (std::vector<long>{1002, 41000}));
    EXPECT_EQ(recorder.Texts()[2].Glyphs(), (std::vector<long>{1001, 1127}));
}

TEST(Recorder, ForwardingDrawsWhatTheDriverDraws) {
    HeadlessGl context{64, 64};
    ASSERT_TRUE(context.ok());
    gl::Recorder recorder(gl::Recorder::Forward);
    recorder.Start();
    gl::ClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    GLint lights = 0;
    // The variable starts at 0, so a value of 8 or more, the least OpenGL allows, shows that the
    // driver's answer came back through the recorder.
    gl::GetIntegerv(GL_MAX_LIGHTS, &lights);
    recorder.Stop();
    unsigned char pixel[4] = {};
    // Called on the driver directly and after Stop, so the green pixel shows that the recorded
    // clear was also carried out.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_GE(lights, 8);
    EXPECT_EQ(recorder.Count(gl::Fn::glClear), 1u);
}

} // namespace
