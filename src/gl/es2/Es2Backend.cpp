#include "gl/es2/Es2Backend.h"

#include "gl/Gl.h"
#include "gl/ListBook.h"
#include "gl/es2/Es2Pipeline.h"

namespace gl {

namespace {

es2::Pipeline* pipeline = nullptr;

// After LeaveEs2 the table stays in use with no pipeline behind it: the calls the
// show makes once its context is gone do nothing, as the driver's do then, and
// its quadrics are still freed.
#define ON(call) (pipeline != nullptr ? void(pipeline->call) : void())

es2::Quadric* AsQuadric(GLUquadric* quadric) {
    return reinterpret_cast<es2::Quadric*>(quadric);
}

extern const Calls es2Calls;

// One entry per row of the table, each the pipeline's method of the same name.
constexpr Calls MakeEs2() {
    Calls c{};
    c.glBegin = [](GLenum mode) { ON(Begin(mode)); };
    c.glEnd = [] { ON(End()); };
    c.glVertex2f = [](GLfloat x, GLfloat y) { ON(Vertex2f(x, y)); };
    c.glVertex2i = [](GLint x, GLint y) { ON(Vertex2i(x, y)); };
    c.glVertex3f = [](GLfloat x, GLfloat y, GLfloat z) { ON(Vertex3f(x, y, z)); };
    c.glClear = [](GLbitfield mask) { ON(Clear(mask)); };
    c.glFinish = [] { ON(Finish()); };
    c.glColor3f = [](GLfloat r, GLfloat g, GLfloat b) { ON(Color3f(r, g, b)); };
    c.glColor4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { ON(Color4f(r, g, b, a)); };
    c.glNormal3f = [](GLfloat x, GLfloat y, GLfloat z) { ON(Normal3f(x, y, z)); };
    c.glTexCoord2f = [](GLfloat s, GLfloat t) { ON(TexCoord2f(s, t)); };
    c.glTexCoord2d = [](GLdouble s, GLdouble t) { ON(TexCoord2d(s, t)); };
    c.glEnable = [](GLenum cap) { ON(Enable(cap)); };
    c.glDisable = [](GLenum cap) { ON(Disable(cap)); };
    c.glBlendFunc = [](GLenum s, GLenum d) { ON(BlendFunc(s, d)); };
    c.glShadeModel = [](GLenum mode) { ON(ShadeModel(mode)); };
    c.glDepthFunc = [](GLenum func) { ON(DepthFunc(func)); };
    c.glCullFace = [](GLenum mode) { ON(CullFace(mode)); };
    c.glClearColor = [](GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
        ON(ClearColor(r, g, b, a));
    };
    c.glClearDepth = [](GLclampd depth) { ON(ClearDepth(depth)); };
    c.glHint = [](GLenum target, GLenum mode) { ON(Hint(target, mode)); };
    c.glFogf = [](GLenum name, GLfloat value) { ON(Fogf(name, value)); };
    c.glFogi = [](GLenum name, GLint value) { ON(Fogi(name, value)); };
    c.glFogfv = [](GLenum name, const GLfloat* values) { ON(Fogfv(name, values)); };
    c.glLightf = [](GLenum light, GLenum name, GLfloat value) { ON(Lightf(light, name, value)); };
    c.glLightfv = [](GLenum light, GLenum name, const GLfloat* values) {
        ON(Lightfv(light, name, values));
    };
    c.glMaterialf = [](GLenum face, GLenum name, GLfloat value) {
        ON(Materialf(face, name, value));
    };
    c.glMaterialfv = [](GLenum face, GLenum name, const GLfloat* values) {
        ON(Materialfv(face, name, values));
    };
    c.glTexGeni = [](GLenum coord, GLenum name, GLint value) { ON(TexGeni(coord, name, value)); };
    c.glViewport = [](GLint x, GLint y, GLsizei w, GLsizei h) { ON(Viewport(x, y, w, h)); };
    c.glScissor = [](GLint x, GLint y, GLsizei w, GLsizei h) { ON(Scissor(x, y, w, h)); };
    c.glMatrixMode = [](GLenum mode) { ON(MatrixMode(mode)); };
    c.glLoadIdentity = [] { ON(LoadIdentity()); };
    c.glPushMatrix = [] { ON(PushMatrix()); };
    c.glPopMatrix = [] { ON(PopMatrix()); };
    c.glTranslatef = [](GLfloat x, GLfloat y, GLfloat z) { ON(Translatef(x, y, z)); };
    c.glTranslated = [](GLdouble x, GLdouble y, GLdouble z) { ON(Translated(x, y, z)); };
    c.glRotatef = [](GLfloat a, GLfloat x, GLfloat y, GLfloat z) { ON(Rotatef(a, x, y, z)); };
    c.glRotated = [](GLdouble a, GLdouble x, GLdouble y, GLdouble z) { ON(Rotated(a, x, y, z)); };
    c.glScalef = [](GLfloat x, GLfloat y, GLfloat z) { ON(Scalef(x, y, z)); };
    c.glOrtho = [](GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
        ON(Ortho(l, r, b, t, n, f));
    };
    c.glListBase = [](GLuint base) { ON(ListBase(base)); };
    c.glBindTexture = [](GLenum target, GLuint name) { ON(BindTexture(target, name)); };
    c.glPixelStorei = [](GLenum name, GLint value) { ON(PixelStorei(name, value)); };
    c.glReadBuffer = [](GLenum mode) { ON(ReadBuffer(mode)); };
    c.glGetIntegerv = [](GLenum name, GLint* values) { ON(GetIntegerv(name, values)); };
    c.glGenTextures = [](GLsizei n, GLuint* names) { ON(GenTextures(n, names)); };
    c.glDeleteTextures = [](GLsizei n, const GLuint* names) { ON(DeleteTextures(n, names)); };
    c.glTexParameteri = [](GLenum target, GLenum name, GLint value) {
        ON(TexParameteri(target, name, value));
    };
    c.glTexParameterf = [](GLenum target, GLenum name, GLfloat value) {
        ON(TexParameterf(target, name, value));
    };
    c.glTexImage2D = [](GLenum target, GLint level, GLint internalFormat, GLsizei width,
                        GLsizei height, GLint border, GLenum format, GLenum type,
                        const GLvoid* pixels) {
        ON(TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels));
    };
    c.glReadPixels = [](GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                        GLvoid* pixels) { ON(ReadPixels(x, y, w, h, format, type, pixels)); };
    c.glGenLists = [](GLsizei range) -> GLuint {
        return pipeline != nullptr ? pipeline->GenLists(range) : 0;
    };
    c.glDeleteLists = [](GLuint list, GLsizei range) {
        ON(DeleteLists(list, range));
        DropListPages(list, range);
    };
    // The book of lists learns what each list holds, for the backends that run a
    // list call by call (the state keeper).
    c.glNewList = [](GLuint list, GLenum mode) {
        ON(NewList(list, mode));
        BeginListPage(list, &es2Calls);
    };
    c.glEndList = [] { ON(EndList()); };
    c.glCallLists = [](GLsizei n, GLenum type, const GLvoid* lists) {
        ON(CallLists(n, type, lists));
    };
    c.gluPerspective = [](GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
        ON(Perspective(fovy, aspect, zNear, zFar));
    };
    c.gluLookAt = [](GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
                     GLdouble ux, GLdouble uy,
                     GLdouble uz) { ON(LookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz)); };
    c.gluNewQuadric = []() -> GLUquadric* {
        return reinterpret_cast<GLUquadric*>(new es2::Quadric);
    };
    c.gluDeleteQuadric = [](GLUquadric* q) { delete AsQuadric(q); };
    c.gluQuadricNormals = [](GLUquadric* q, GLenum normals) {
        ON(QuadricNormals(AsQuadric(q), normals));
    };
    c.gluQuadricTexture = [](GLUquadric* q, GLboolean on) {
        ON(QuadricTexture(AsQuadric(q), on != GL_FALSE));
    };
    c.gluQuadricOrientation = [](GLUquadric* q, GLenum orientation) {
        ON(QuadricOrientation(AsQuadric(q), orientation));
    };
    c.gluBuild2DMipmaps = [](GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, const void* data) -> GLint {
        ON(Build2DMipmaps(target, internalFormat, width, height, format, type, data));
        return 0;
    };
    c.gluSphere = [](GLUquadric* q, GLdouble radius, GLint slices, GLint stacks) {
        ON(Sphere(AsQuadric(q), radius, slices, stacks));
    };
    return c;
}

#undef ON

constinit const Calls es2Calls = MakeEs2();
static_assert(EveryRowFilled(MakeEs2()));

} // namespace

bool UseEs2(std::string* why) {
    LeaveEs2();
    auto* made = new es2::Pipeline;
    if (!made->ok()) {
        if (why != nullptr) {
            *why = made->error();
        }
        delete made;
        return false;
    }
    pipeline = made;
    Install(es2Calls);
    return true;
}

void LeaveEs2() {
    delete pipeline;
    pipeline = nullptr;
}

void ForgetEs2() {
    LeaveEs2();
    Remove(es2Calls);
}

es2::Pipeline* Es2Pipeline() {
    return pipeline;
}

const Calls& Es2() {
    return es2Calls;
}

} // namespace gl
