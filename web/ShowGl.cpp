// The show's OpenGL 1.x and GLU calls (renamed by ShowGlNames.h) on the GLES 2
// pipeline of the current WebGL context.
#define BREVANTI_SHOW_GL_DEFINITIONS
#include "ShowGlNames.h"

#include "ShowGl.h"
#include "gl/es2/Es2Pipeline.h"

namespace {

// The single pipeline behind all the calls below; null before the first call and after DropShowGl.
es2::Pipeline* pipeline = nullptr;

// Builds the pipeline on the first call that needs it and not at program start, which leaves time
// to make a context current. There is no lock, so calls must not come from two threads at once.
es2::Pipeline& P() {
    if (pipeline == nullptr) {
        pipeline = new es2::Pipeline;
    }
    return *pipeline;
}

// GLUquadric is only an opaque handle here; the object behind it is an es2::Quadric made by
// show_gluNewQuadric. No other pointer may be passed, and a null stays null through the cast.
es2::Quadric* Q(GLUquadric* quadric) {
    return reinterpret_cast<es2::Quadric*>(quadric);
}

} // namespace

// Calling it twice, or before any GL call, does nothing, as deleting null is allowed. Clearing the
// pointer lets the next call build a fresh pipeline, whose state the caller has to set up again.
void DropShowGl() {
    delete pipeline;
    pipeline = nullptr;
}

extern "C" {

// C linkage allows one function per name, so each argument form, such as 2f, 2i or 3f, needs its
// own wrapper. Each passes its arguments straight on.
void show_glBegin(GLenum mode) {
    P().Begin(mode);
}
void show_glEnd() {
    P().End();
}
void show_glVertex2f(GLfloat x, GLfloat y) {
    P().Vertex2f(x, y);
}
void show_glVertex2i(GLint x, GLint y) {
    P().Vertex2i(x, y);
}
void show_glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    P().Vertex3f(x, y, z);
}
void show_glClear(GLbitfield mask) {
    P().Clear(mask);
}
void show_glFinish() {
    P().Finish();
}
void show_glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    P().Color3f(r, g, b);
}
void show_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    P().Color4f(r, g, b, a);
}
void show_glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    P().Normal3f(x, y, z);
}
void show_glTexCoord2f(GLfloat s, GLfloat t) {
    P().TexCoord2f(s, t);
}
// Doubles are handed over as doubles; any narrowing is up to the pipeline.
void show_glTexCoord2d(GLdouble s, GLdouble t) {
    P().TexCoord2d(s, t);
}
void show_glEnable(GLenum cap) {
    P().Enable(cap);
}
void show_glDisable(GLenum cap) {
    P().Disable(cap);
}
void show_glBlendFunc(GLenum s, GLenum d) {
    P().BlendFunc(s, d);
}
void show_glShadeModel(GLenum mode) {
    P().ShadeModel(mode);
}
void show_glDepthFunc(GLenum func) {
    P().DepthFunc(func);
}
void show_glCullFace(GLenum mode) {
    P().CullFace(mode);
}
void show_glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    P().ClearColor(r, g, b, a);
}
void show_glClearDepth(GLclampd depth) {
    P().ClearDepth(depth);
}
void show_glHint(GLenum target, GLenum mode) {
    P().Hint(target, mode);
}
void show_glFogf(GLenum name, GLfloat value) {
    P().Fogf(name, value);
}
void show_glFogi(GLenum name, GLint value) {
    P().Fogi(name, value);
}
// Only a pointer arrives, with no count: name decides how many floats are read, four for
// GL_FOG_COLOR, so the array must be long enough.
void show_glFogfv(GLenum name, const GLfloat* values) {
    P().Fogfv(name, values);
}
void show_glLightf(GLenum light, GLenum name, GLfloat value) {
    P().Lightf(light, name, value);
}
// In OpenGL a GL_POSITION is transformed by the modelview matrix of the moment, so moving this
// call past a matrix change moves the light.
void show_glLightfv(GLenum light, GLenum name, const GLfloat* values) {
    P().Lightfv(light, name, values);
}
void show_glMaterialf(GLenum face, GLenum name, GLfloat value) {
    P().Materialf(face, name, value);
}
void show_glMaterialfv(GLenum face, GLenum name, const GLfloat* values) {
    P().Materialfv(face, name, values);
}
void show_glTexGeni(GLenum coord, GLenum name, GLint value) {
    P().TexGeni(coord, name, value);
}
void show_glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    P().Viewport(x, y, w, h);
}
void show_glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    P().Scissor(x, y, w, h);
}
// Selects the matrix that the load, push, translate, rotate, scale and projection calls below work
// on, so it must come before them.
void show_glMatrixMode(GLenum mode) {
    P().MatrixMode(mode);
}
void show_glLoadIdentity() {
    P().LoadIdentity();
}
void show_glPushMatrix() {
    P().PushMatrix();
}
void show_glPopMatrix() {
    P().PopMatrix();
}
// In OpenGL each such call multiplies from the right, so the last one acts on a vertex first.
// Translatef(5, 0, 0) followed by Scalef(2, 2, 2) takes x = 1 to 2 * 1 + 5 = 7.
void show_glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    P().Translatef(x, y, z);
}
void show_glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    P().Translated(x, y, z);
}
void show_glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
    P().Rotatef(a, x, y, z);
}
void show_glRotated(GLdouble a, GLdouble x, GLdouble y, GLdouble z) {
    P().Rotated(a, x, y, z);
}
void show_glScalef(GLfloat x, GLfloat y, GLfloat z) {
    P().Scalef(x, y, z);
}
// Multiplies the current matrix, as OpenGL defines it, so callers load the identity first when
// they want this projection alone.
void show_glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    P().Ortho(l, r, b, t, n, f);
}
// The base is added to each entry that show_glCallLists is given: with base 1000, the byte 65
// calls list 1065.
void show_glListBase(GLuint base) {
    P().ListBase(base);
}
void show_glBindTexture(GLenum target, GLuint name) {
    P().BindTexture(target, name);
}
// Affects how later uploads and reads step through memory. With an unpack alignment of 4, a row of
// three RGB byte pixels takes 12 bytes, not 9.
void show_glPixelStorei(GLenum name, GLint value) {
    P().PixelStorei(name, value);
}
void show_glReadBuffer(GLenum mode) {
    P().ReadBuffer(mode);
}
void show_glGetIntegerv(GLenum name, GLint* values) {
    P().GetIntegerv(name, values);
}
void show_glGenTextures(GLsizei n, GLuint* names) {
    P().GenTextures(n, names);
}
void show_glDeleteTextures(GLsizei n, const GLuint* names) {
    P().DeleteTextures(n, names);
}
void show_glTexParameteri(GLenum target, GLenum name, GLint value) {
    P().TexParameteri(target, name, value);
}
void show_glTexParameterf(GLenum target, GLenum name, GLfloat value) {
    P().TexParameterf(target, name, value);
}
void show_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                       GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    P().TexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
}
void show_glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                       GLvoid* pixels) {
    P().ReadPixels(x, y, w, h, format, type, pixels);
}
// By OpenGL's rule this is the first of range consecutive names, or 0 when none could be made.
GLuint show_glGenLists(GLsizei range) {
    return P().GenLists(range);
}
void show_glDeleteLists(GLuint list, GLsizei range) {
    P().DeleteLists(list, range);
}
void show_glNewList(GLuint list, GLenum mode) {
    P().NewList(list, mode);
}
void show_glEndList() {
    P().EndList();
}
void show_glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    P().CallLists(n, type, lists);
}
// Follows GLU: fovy is in degrees, and zNear and zFar are both positive distances.
void show_gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    P().Perspective(fovy, aspect, zNear, zFar);
}
// Eye, centre and up vector, in that order. The up vector must not be parallel to the line from
// eye to centre, or no sideways axis can be derived.
void show_gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
                    GLdouble ux, GLdouble uy, GLdouble uz) {
    P().LookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz);
}
// The caller keeps the handle and gives it back through show_gluDeleteQuadric.
GLUquadric* show_gluNewQuadric() {
    return reinterpret_cast<GLUquadric*>(P().NewQuadric());
}
void show_gluDeleteQuadric(GLUquadric* q) {
    P().DeleteQuadric(Q(q));
}
void show_gluQuadricNormals(GLUquadric* q, GLenum normals) {
    P().QuadricNormals(Q(q), normals);
}
// GLboolean is an integer type, so any value but 0 counts as on.
void show_gluQuadricTexture(GLUquadric* q, GLboolean texture) {
    P().QuadricTexture(Q(q), texture != 0);
}
void show_gluQuadricOrientation(GLUquadric* q, GLenum orientation) {
    P().QuadricOrientation(Q(q), orientation);
}
void show_gluSphere(GLUquadric* q, GLdouble radius, GLint slices, GLint stacks) {
    P().Sphere(Q(q), radius, slices, stacks);
}
// The result goes back unchanged; in GLU 0 means success and anything else is an error code.
GLint show_gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei w, GLsizei h,
                             GLenum format, GLenum type, const void* data) {
    return P().Build2DMipmaps(target, internalFormat, w, h, format, type, data);
}

} // extern "C"
