// The state keeper leaves OpenGL as drawing leaves it: the same frames run once
// on the driver and once on the keeper, each in a fresh context, and every piece
// of state the show uses is read back and compared.

#include "gl/StateKeeper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/Gl.h"
#include "support/HeadlessGl.h"

namespace {

struct Made {
    GLuint glyphs = 0;
    GLUquadric* quadric = nullptr;
};

// What start-up makes: glyph lists as the font's, a quadric as the parts'.
Made MakeObjects() {
    Made made;
    made.glyphs = gl::GenLists(2);
    for (GLuint g = 0; g < 2; ++g) {
        gl::NewList(made.glyphs + g, GL_COMPILE);
        gl::Begin(GL_QUADS);
        gl::TexCoord2f(0.25f * float(g + 1), 0.75f);
        gl::Vertex2i(0, 0);
        gl::Vertex2i(16, 16);
        gl::Vertex2i(0, 16);
        gl::End();
        gl::Translated(10.0, 0.0, 0.0);
        gl::EndList();
    }
    made.quadric = glu::NewQuadric();
    glu::QuadricNormals(made.quadric, GLU_SMOOTH);
    glu::QuadricTexture(made.quadric, GL_TRUE);
    glu::QuadricOrientation(made.quadric, GLU_INSIDE);
    return made;
}

// One frame with a piece of every kind of state; frame n differs from frame n-1.
void Frame(const Made& made, int n) {
    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    glu::Perspective(45.0 + n, 4.0 / 3.0, 0.1, 900.0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
    glu::LookAt(0.0, 1.0, 5.0 + n, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    const GLfloat position[4] = {1.0f, 2.0f + float(n), 3.0f, 1.0f};
    gl::Lightfv(GL_LIGHT1, GL_POSITION, position);
    const GLfloat diffuse[4] = {0.5f, 0.25f, 0.125f * float(n), 1.0f};
    gl::Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    const GLfloat front[4] = {0.1f * float(n), 0.2f, 0.3f, 1.0f};
    if (n % 2 == 0) {
        gl::Materialfv(GL_FRONT, GL_DIFFUSE, front);
    }
    gl::Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f + float(n));
    gl::Enable(GL_LIGHTING);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(n % 2 ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    gl::Fogf(GL_FOG_DENSITY, 0.01f * float(n));
    gl::TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Rotatef(10.0f * float(n), 0.3f, -0.6f, 0.8f);
    gl::Begin(GL_TRIANGLES);
    gl::Color4f(1.0f, 0.5f, 0.25f * float(n), 0.5f);
    gl::Normal3f(0.0f, 1.0f, 0.0f);
    gl::TexCoord2d(0.5, 0.125 * n);
    gl::Vertex3f(0, 0, 0);
    gl::Vertex3f(1, 0, 0);
    gl::Color3f(0.25f, 0.5f, 0.75f);
    gl::Vertex3f(0, 1, 0);
    gl::End();
    // Turned inside out on another beat than the radius: a sphere of a size seen
    // before leaves other normals now.
    glu::QuadricOrientation(made.quadric, n % 3 == 0 ? GLU_INSIDE : GLU_OUTSIDE);
    glu::Sphere(made.quadric, 2.0 + n % 2, 16, 8);
    gl::PushMatrix();
    gl::Translatef(1.0f, 0.0f, 0.0f);
    gl::ListBase(made.glyphs - 32);
    gl::CallLists(3, GL_BYTE, n % 2 ? "!  " : " !!");
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(n % 2 ? GL_FRONT : GL_BACK);
    if (n % 3 == 0) {
        gl::PopMatrix(); // the odd frames leave one more matrix on the stack
    }
    gl::Viewport(0, 10 * n, 64, 48);
    gl::Disable(GL_BLEND);
}

// Everything read back, one line per piece.
std::vector<std::string> ReadState() {
    std::vector<std::string> lines;
    const auto floats = [&](const char* name, GLenum pname, int count) {
        GLfloat v[16] = {};
        glGetFloatv(pname, v);
        std::string line = name;
        for (int k = 0; k < count; ++k) {
            line += " " + std::to_string(v[k]);
        }
        lines.push_back(line);
    };
    floats("projection", GL_PROJECTION_MATRIX, 16);
    floats("modelview", GL_MODELVIEW_MATRIX, 16);
    floats("modelview depth", GL_MODELVIEW_STACK_DEPTH, 1);
    floats("matrix mode", GL_MATRIX_MODE, 1);
    floats("colour", GL_CURRENT_COLOR, 4);
    floats("normal", GL_CURRENT_NORMAL, 3);
    floats("texcoord", GL_CURRENT_TEXTURE_COORDS, 4);
    floats("blend src", GL_BLEND_SRC, 1);
    floats("blend dst", GL_BLEND_DST, 1);
    floats("fog density", GL_FOG_DENSITY, 1);
    floats("list base", GL_LIST_BASE, 1);
    floats("viewport", GL_VIEWPORT, 4);
    floats("cull face", GL_CULL_FACE_MODE, 1);
    for (const GLenum cap : {GL_LIGHTING, GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST}) {
        lines.push_back("enabled " + std::to_string(cap) + " " + std::to_string(glIsEnabled(cap)));
    }
    GLfloat v[4] = {};
    glGetLightfv(GL_LIGHT1, GL_POSITION, v);
    lines.push_back("light " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                    std::to_string(v[2]) + " " + std::to_string(v[3]));
    for (const GLenum face : {GL_FRONT, GL_BACK}) {
        glGetMaterialfv(face, GL_DIFFUSE, v);
        lines.push_back("diffuse " + std::to_string(face) + " " + std::to_string(v[0]) + " " +
                        std::to_string(v[2]));
        glGetMaterialfv(face, GL_SHININESS, v);
        lines.push_back("shininess " + std::to_string(face) + " " + std::to_string(v[0]));
    }
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    lines.push_back("texgen " + std::to_string(mode));
    lines.push_back("error " + std::to_string(glGetError()));
    return lines;
}

std::vector<std::string> RunFrames(int frames, bool keep) {
    HeadlessGl context{64, 64};
    EXPECT_TRUE(context.ok());
    // A picture the kept frames must leave alone: they clear and draw nothing.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Kept from the start, as an offscreen play keeps: the lists and the quadric
    // are made for real, and the keeping goes on after them.
    if (keep) {
        gl::StartKeeping();
    }
    const Made made = MakeObjects();
    for (int n = 1; n <= frames; ++n) {
        Frame(made, n);
    }
    if (keep) {
        EXPECT_TRUE(gl::Keeping());
        EXPECT_NE(gl::active, &gl::Driver());
        gl::StopKeeping();
        unsigned char pixel[4] = {};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], 0);
        EXPECT_EQ(pixel[1], 255);
    }
    EXPECT_EQ(gl::active, &gl::Driver());
    std::vector<std::string> state = ReadState();
    glu::DeleteQuadric(made.quadric);
    return state;
}

TEST(StateKeeper, LeavesTheStateDrawingLeaves) {
    for (const int frames : {1, 2, 3, 6}) {
        SCOPED_TRACE(frames);
        EXPECT_EQ(RunFrames(frames, true), RunFrames(frames, false));
    }
}

} // namespace
