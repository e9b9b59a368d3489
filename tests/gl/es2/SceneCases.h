/*
 * Issues the same sequence of GL calls to whichever backend a scene receives, so that two rendered
 * pictures can be compared. A scene begins with ShowStart, which clears the frame, sets a
 * perspective projection and leaves an identity modelview current. The scene then adds its own
 * lights, textures and blending before drawing. Textured scenes get their pixels through
 * UploadPicture, which fills them from TestPicture. The state lives in the current GL context and
 * scenes restore only part of it, so each run wants a fresh context and the caller must read the
 * pixels back before that context goes.
 */
#pragma once

// Small scenes drawn the same way through two backends: the desktop driver's
// fixed-function pipeline (DesktopGl) and the GLES 2 pipeline (es2::Pipeline),
// whose methods carry the GL entry points' names. Each scene is a template over
// the backend, so both draw exactly the same calls.

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/IntTypes.h"

// Holds no data: each method passes its arguments straight to the context current on the calling
// thread. The scenes are templates, so a method a scene calls must exist with compatible
// parameters here and in es2::Pipeline, or that scene stops compiling for one of them.
struct DesktopGl {
    void Enable(GLenum cap) { glEnable(cap); }
    void Disable(GLenum cap) { glDisable(cap); }
    void BlendFunc(GLenum s, GLenum d) { glBlendFunc(s, d); }
    void DepthFunc(GLenum f) { glDepthFunc(f); }
    void CullFace(GLenum m) { glCullFace(m); }
    void ShadeModel(GLenum m) { glShadeModel(m); }
    void Hint(GLenum t, GLenum m) { glHint(t, m); }
    void Viewport(int x, int y, int w, int h) { glViewport(x, y, w, h); }
    void Scissor(int x, int y, int w, int h) { glScissor(x, y, w, h); }
    void ClearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
    void ClearDepth(double d) { glClearDepth(d); }
    void Clear(GLbitfield m) { glClear(m); }
    void Begin(GLenum m) { glBegin(m); }
    void End() { glEnd(); }
    void Vertex2i(int x, int y) { glVertex2i(x, y); }
    void Vertex2f(float x, float y) { glVertex2f(x, y); }
    void Vertex3f(float x, float y, float z) { glVertex3f(x, y, z); }
    void Normal3f(float x, float y, float z) { glNormal3f(x, y, z); }
    void Color3f(float r, float g, float b) { glColor3f(r, g, b); }
    void Color4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
    void TexCoord2f(float s, float t) { glTexCoord2f(s, t); }
    void TexCoord2d(double s, double t) { glTexCoord2d(s, t); }
    void MatrixMode(GLenum m) { glMatrixMode(m); }
    void LoadIdentity() { glLoadIdentity(); }
    void PushMatrix() { glPushMatrix(); }
    void PopMatrix() { glPopMatrix(); }
    void Translatef(float x, float y, float z) { glTranslatef(x, y, z); }
    void Translated(double x, double y, double z) { glTranslated(x, y, z); }
    void Rotatef(float a, float x, float y, float z) { glRotatef(a, x, y, z); }
    void Rotated(double a, double x, double y, double z) { glRotated(a, x, y, z); }
    void Scalef(float x, float y, float z) { glScalef(x, y, z); }
    void Ortho(double l, double r, double b, double t, double n, double f) {
        glOrtho(l, r, b, t, n, f);
    }
    void Frustum(double l, double r, double b, double t, double n, double f) {
        glFrustum(l, r, b, t, n, f);
    }
    void Perspective(double fovy, double aspect, double n, double f) {
        gluPerspective(fovy, aspect, n, f);
    }
    // Multiplies the current matrix rather than replacing it, as Perspective and Ortho do too, so
    // an identity has to be loaded first when no earlier transform should remain.
    void LookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux,
                double uy, double uz) {
        gluLookAt(ex, ey, ez, cx, cy, cz, ux, uy, uz);
    }
    void Lightfv(GLenum l, GLenum n, const float* v) { glLightfv(l, n, v); }
    void Lightf(GLenum l, GLenum n, float v) { glLightf(l, n, v); }
    void Materialfv(GLenum f, GLenum n, const float* v) { glMaterialfv(f, n, v); }
    void Materialf(GLenum f, GLenum n, float v) { glMaterialf(f, n, v); }
    void Fogi(GLenum n, int v) { glFogi(n, v); }
    void Fogf(GLenum n, float v) { glFogf(n, v); }
    void Fogfv(GLenum n, const float* v) { glFogfv(n, v); }
    void TexGeni(GLenum c, GLenum n, int v) { glTexGeni(c, n, v); }
    void GenTextures(int n, GLuint* names) { glGenTextures(n, names); }
    void BindTexture(GLenum t, GLuint name) { glBindTexture(t, name); }
    void TexParameteri(GLenum t, GLenum n, int v) { glTexParameteri(t, n, v); }
    void TexParameterf(GLenum t, GLenum n, float v) { glTexParameterf(t, n, v); }
    void TexImage2D(GLenum t, int l, int i, int w, int h, int b, GLenum f, GLenum ty,
                    const void* p) {
        glTexImage2D(t, l, i, w, h, b, f, ty, p);
    }
    // Returns 0 on success and a GLU error code otherwise. For a 256 x 256 picture it fills nine
    // levels, from 256 down to 1.
    int Build2DMipmaps(GLenum t, int i, int w, int h, GLenum f, GLenum ty, const void* p) {
        return gluBuild2DMipmaps(t, i, w, h, f, ty, p);
    }
    // Returns the first of n consecutive list names, or 0 if none could be reserved. FontLists
    // relies on the names being consecutive when it adds a character code to the base.
    unsigned GenLists(int n) { return glGenLists(n); }
    void NewList(unsigned l, GLenum m) { glNewList(l, m); }
    void EndList() { glEndList(); }
    void ListBase(unsigned b) { glListBase(b); }
    void CallLists(int n, GLenum t, const void* l) { glCallLists(n, t, l); }
    void DeleteLists(unsigned l, int n) { glDeleteLists(l, n); }
    // The handle's type differs between the backends, which is why scenes hold it with auto* and
    // hand it back to the backend that made it.
    GLUquadric* NewQuadric() { return gluNewQuadric(); }
    void DeleteQuadric(GLUquadric* q) { gluDeleteQuadric(q); }
    void QuadricNormals(GLUquadric* q, GLenum n) { gluQuadricNormals(q, n); }
    void QuadricTexture(GLUquadric* q, bool t) { gluQuadricTexture(q, t ? GL_TRUE : GL_FALSE); }
    void QuadricOrientation(GLUquadric* q, GLenum o) { gluQuadricOrientation(q, o); }
    void Sphere(GLUquadric* q, double r, int sl, int st) { gluSphere(q, r, sl, st); }
    void ReadPixels(int x, int y, int w, int h, GLenum f, GLenum t, void* p) {
        glReadPixels(x, y, w, h, f, t, p);
    }
    void Finish() { glFinish(); }
    void PushAttrib(GLbitfield m) { glPushAttrib(m); }
    void PopAttrib() { glPopAttrib(); }
    bool IsEnabled(GLenum cap) { return glIsEnabled(cap) != GL_FALSE; }
    void GetIntegerv(GLenum n, GLint* v) { glGetIntegerv(n, v); }
    void GetFloatv(GLenum n, GLfloat* v) { glGetFloatv(n, v); }
};

// A 256 x 256 RGBA picture with colour in every channel and a zero-alpha border,
// so that modulation, blending on alpha and filtering all show.
inline std::vector<u8> TestPicture(int size = 256) {
    // The cast comes first so that the whole product is computed in std::size_t rather than int.
    std::vector<u8> rgba(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            u8* p = &rgba[(std::size_t(y) * size + x) * 4];
            // Squares of 16 texels alternate: texel (0, 0) gives 0 + 0, even, so green is 230;
            // texel (16, 0) gives 1 + 0, odd, so green is 40.
            const bool check = ((x / 16) + (y / 16)) % 2 == 0;
            p[0] = u8(x);
            p[1] = u8(check ? 230 : 40);
            p[2] = u8(y);
            // The remainder is at most 95, so alpha outside the border stays within 160 to 255 and
            // never wraps in a byte. Texel (100, 50) gives 150 % 96 = 54, hence 214.
            p[3] = u8(x < 8 || y < 8 ? 0 : 160 + (x + y) % 96);
        }
    }
    return rgba;
}

// Returns the new texture's name and leaves it bound to GL_TEXTURE_2D. Without mipmaps only level
// 0 exists, so minFilter must then be GL_NEAREST or GL_LINEAR; a mipmap filter would make the
// texture incomplete.
template <class G> unsigned UploadPicture(G& gl, bool mipmapped, GLenum minFilter) {
    unsigned name = 0;
    gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    // The wrap modes go through the float call and the filters through the integer one, so both
    // ways of setting a parameter are used.
    gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 10497.0f);
    gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 10497.0f);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, int(minFilter));
    const std::vector<u8> picture = TestPicture();
    if (mipmapped) {
        gl.Build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE,
                          picture.data());
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      picture.data());
    }
    return name;
}

// The window state the show starts from.
template <class G> void ShowStart(G& gl) {
    // The size is fixed at the 640 x 480 of the compared pictures. In a smaller context only the
    // lower left part of a scene is visible, which is enough for a test that looks at errors and
    // not at pixels.
    gl.Viewport(0, 0, 640, 480);
    gl.Enable(GL_TEXTURE_2D);
    gl.ShadeModel(GL_SMOOTH);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    gl.ClearDepth(1.0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    // glClear uses the values current at the call, so the clear colour and depth have to be set
    // before it.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Perspective(45.0, 4.0 / 3.0, 0.1, 3000.0);
    // Scenes move and rotate straight after this function, so it must end with the modelview
    // selected and not the projection.
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
}

// Lit spheres: the ambient light in light 0 (with its default white diffuse and
// position), a positional light and a spot with cut-off and direction, a material
// on both faces; then the same spheres flat-shaded.
template <class G> void LitSpheres(G& gl, bool flat) {
    ShowStart(gl);
    gl.Disable(GL_TEXTURE_2D);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.Enable(GL_LIGHTING);
    const float ambient[4] = {0.1f, 0.06f, 0.12f, 1.0f};
    gl.Lightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    gl.Enable(GL_LIGHT0);
    // GL transforms a light's position and spot direction by the modelview current when they are
    // set. Lights 1 and 2 are placed after this call and so are given in world coordinates; light
    // 0 keeps its default direction, which is fixed to the eye.
    gl.LookAt(0.0, 40.0, 260.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    const float keyColour[4] = {1.0f, 0.95f, 0.88f, 1.0f};
    const float keyPosition[4] = {220.0f, 260.0f, 340.0f, 1.0f};
    // Only light 0 has a white specular colour by default. Light 1 sets none and therefore adds no
    // highlight, while light 2 needs its specular set explicitly below.
    gl.Lightfv(GL_LIGHT1, GL_DIFFUSE, keyColour);
    gl.Lightfv(GL_LIGHT1, GL_POSITION, keyPosition);
    gl.Enable(GL_LIGHT1);
    const float spotColour[4] = {0.4f, 0.65f, 1.0f, 1.0f};
    const float spotPosition[4] = {-160.0f, -20.0f, 120.0f, 1.0f};
    const float spotDirection[3] = {0.83f, 0.15f, -0.5f};
    gl.Lightfv(GL_LIGHT2, GL_DIFFUSE, spotColour);
    gl.Lightfv(GL_LIGHT2, GL_SPECULAR, spotColour);
    gl.Lightfv(GL_LIGHT2, GL_POSITION, spotPosition);
    // The cut-off is the half-angle of the cone. Seen from the light, the right sphere's centre
    // lies about 5 degrees off the axis and the sphere spans about 13 degrees around it, so it is
    // fully inside. The left one's centre is about 19 degrees off, so the cone's edge crosses that
    // sphere.
    gl.Lightf(GL_LIGHT2, GL_SPOT_CUTOFF, 18.0f);
    gl.Lightfv(GL_LIGHT2, GL_SPOT_DIRECTION, spotDirection);
    gl.Enable(GL_LIGHT2);
    const float diffuse[4] = {0.8f, 0.7f, 0.5f, 1.0f};
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 24.0f);
    if (flat) {
        // A flat primitive takes the colour of one of its vertices, so this variant also depends
        // on the order in which a backend emits the sphere's vertices.
        gl.ShadeModel(GL_FLAT);
    }
    auto* quadric = gl.NewQuadric();
    gl.QuadricNormals(quadric, GLU_SMOOTH);
    gl.Translatef(-60.0f, 0.0f, 0.0f);
    gl.Sphere(quadric, 55.0, 24, 18);
    // Translations accumulate: -60 + 120 puts the second sphere at x = 60. The rotation after it
    // turns the sphere about its own centre, which changes where its vertices, and so the lit
    // points, fall.
    gl.Translatef(120.0f, 0.0f, 0.0f);
    gl.Rotatef(30.0f, 0.3f, 1.0f, 0.2f);
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.5f);
    gl.Sphere(quadric, 55.0, 32, 32);
    gl.DeleteQuadric(quadric);
}

// The fog modes and light terms the show itself leaves at their defaults: linear,
// exp and exp2 fog side by side, a directional light with a coloured specular, a
// spot with an exponent and attenuation, emission and material ambient.
template <class G> void FogModesAndAttenuation(G& gl) {
    ShowStart(gl);
    gl.Disable(GL_TEXTURE_2D);
    gl.Enable(GL_LIGHTING);
    gl.Disable(GL_LIGHT0);
    // A w of 0 makes this a direction rather than a place. The modelview is still the identity
    // here, so both lights are given in eye coordinates and the per-sphere matrices below do not
    // move them.
    const float sideways[4] = {-0.6f, 0.5f, 0.4f, 0.0f};
    const float warm[4] = {0.9f, 0.5f, 0.2f, 1.0f};
    const float teal[4] = {0.2f, 0.8f, 0.7f, 1.0f};
    gl.Lightfv(GL_LIGHT3, GL_POSITION, sideways);
    gl.Lightfv(GL_LIGHT3, GL_DIFFUSE, warm);
    gl.Lightfv(GL_LIGHT3, GL_SPECULAR, teal);
    gl.Enable(GL_LIGHT3);
    const float spotPosition[4] = {0.0f, 60.0f, 20.0f, 1.0f};
    const float down[3] = {0.0f, -0.5f, -1.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.Lightfv(GL_LIGHT5, GL_POSITION, spotPosition);
    gl.Lightfv(GL_LIGHT5, GL_DIFFUSE, white);
    gl.Lightfv(GL_LIGHT5, GL_SPOT_DIRECTION, down);
    gl.Lightf(GL_LIGHT5, GL_SPOT_CUTOFF, 40.0f);
    gl.Lightf(GL_LIGHT5, GL_SPOT_EXPONENT, 6.0f);
    // The constant term keeps its default of 1, so at 100 units the light is scaled by 1 / (1 +
    // 0.2 + 0.5), about 0.59.
    gl.Lightf(GL_LIGHT5, GL_LINEAR_ATTENUATION, 0.002f);
    gl.Lightf(GL_LIGHT5, GL_QUADRATIC_ATTENUATION, 0.00005f);
    gl.Enable(GL_LIGHT5);
    const float emission[4] = {0.05f, 0.0f, 0.1f, 1.0f};
    const float ambient[4] = {0.3f, 0.3f, 0.1f, 1.0f};
    // Two-sided lighting is off, so lighting uses the front material and setting these two for
    // GL_FRONT alone is enough.
    gl.Materialfv(GL_FRONT, GL_EMISSION, emission);
    gl.Materialfv(GL_FRONT, GL_AMBIENT, ambient);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 40.0f);
    const float fogColour[4] = {0.5f, 0.6f, 0.7f, 1.0f};
    gl.Fogfv(GL_FOG_COLOR, fogColour);
    // Start and end matter only to linear fog and density only to the exponential modes, so all
    // three can be set once and the loop changes just the mode.
    gl.Fogf(GL_FOG_START, 40.0f);
    gl.Fogf(GL_FOG_END, 160.0f);
    gl.Fogf(GL_FOG_DENSITY, 0.012f);
    gl.Enable(GL_FOG);
    auto* quadric = gl.NewQuadric();
    const GLint modes[3] = {GL_LINEAR, GL_EXP, GL_EXP2};
    for (int i = 0; i < 3; ++i) {
        gl.Fogi(GL_FOG_MODE, modes[i]);
        // Starting from the identity keeps the offsets from adding up. The centres lie 90, 115 and
        // 140 units deep, where the sphere's own colour keeps (160 - 90) / 120 = 0.58 under linear
        // fog, exp(-1.38) = 0.25 under exp and exp(-1.68 squared) = 0.06 under exp2.
        gl.LoadIdentity();
        gl.Translatef(-32.0f + 32.0f * float(i), 0.0f, -90.0f - 25.0f * float(i));
        gl.Sphere(quadric, 15.0, 28, 20);
    }
    gl.Disable(GL_FOG);
    gl.DeleteQuadric(quadric);
}

// Textured spheres seen from inside through exp2 fog, blended as the title's are,
// lit by light 0 alone with the default material.
template <class G> void FoggedInsideSpheres(G& gl) {
    ShowStart(gl);
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_LIGHT0);
    // The mipmap levels are built, but GL_LINEAR as the minifying filter samples level 0 alone.
    const unsigned texture = UploadPicture(gl, true, GL_LINEAR);
    gl.Fogi(GL_FOG_MODE, GL_EXP2);
    gl.Hint(GL_FOG_HINT, GL_NICEST);
    gl.Fogf(GL_FOG_START, 0.0f);
    gl.Fogf(GL_FOG_END, 5.0f);
    const float fogColour[4] = {0.2f, 0.1f, 0.3f, 1.0f};
    gl.Fogfv(GL_FOG_COLOR, fogColour);
    gl.Fogf(GL_FOG_DENSITY, 0.012f);
    gl.Enable(GL_FOG);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // The aspect is deliberately independent of the 4:3 viewport: 155 degrees vertically gives
    // about 124 horizontally, and the picture is stretched to fit. The far plane at 900 leaves
    // both spheres unclipped.
    gl.Perspective(155.0, 5.0 / 12.0, 0.1, 900.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Translatef(0.0f, 0.0f, -6.0f);
    gl.Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gl.Rotatef(37.0f, 0.0f, 0.6f, 1.0f);
    // With lighting on and colour material not enabled, this colour does not reach the spheres.
    // Their alpha is the default material's 1 times the texture's.
    gl.Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    gl.Enable(GL_BLEND);
    // A texel adds more light the lower its alpha: the zero-alpha border adds its full colour,
    // alpha 160 about 37 % of it.
    gl.BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    auto* quadric = gl.NewQuadric();
    gl.QuadricNormals(quadric, GLU_SMOOTH);
    gl.QuadricTexture(quadric, true);
    // Turns the normals towards the centre, so the side the eye sees from within is the one that
    // is lit.
    gl.QuadricOrientation(quadric, GLU_INSIDE);
    gl.Sphere(quadric, 150.0, 32, 32);
    gl.LoadIdentity();
    gl.Rotatef(90.0f, 1.0f, 0.0f, 0.0f);
    gl.Rotatef(-37.0f, 0.0f, 0.0f, 1.2f);
    // The smaller sphere has to come second. Depth testing and depth writes stay on, so if it were
    // drawn first, the larger sphere behind it would fail the test and add nothing.
    gl.Sphere(quadric, 140.0, 32, 32);
    gl.Disable(GL_FOG);
    gl.DeleteQuadric(quadric);
}

// Sphere-mapped, unlit: a sphere and a cube with normals, the environment
// texture generated for s and t.
template <class G> void SphereMapped(G& gl) {
    ShowStart(gl);
    const unsigned texture = UploadPicture(gl, true, GL_LINEAR);
    gl.TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl.TexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    gl.Enable(GL_TEXTURE_GEN_S);
    gl.Enable(GL_TEXTURE_GEN_T);
    gl.Enable(GL_CULL_FACE);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The quadric keeps its default smooth normals, which sphere mapping needs even without
    // lighting. Its own texture coordinates stay off because the generated ones replace them.
    auto* quadric = gl.NewQuadric();
    gl.Translatef(-1.3f, 0.0f, -6.0f);
    gl.Rotatef(20.0f, 1.0f, 0.0f, 0.0f);
    gl.Sphere(quadric, 1.2, 40, 30);
    gl.LoadIdentity();
    gl.Translatef(1.5f, 0.0f, -6.0f);
    gl.Rotatef(35.0f, 1.0f, 1.0f, 0.0f);
    struct Face {
        float normal[3];
        float corners[4][3];
    };
    // Wound anticlockwise seen from outside.
    const Face faces[6] = {
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
        {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},
        {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
        {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
    };
    gl.Begin(GL_QUADS);
    // A normal stays current until the next one, so one call serves a face's four corners. Culling
    // is on, so a face listed in the opposite order would vanish.
    for (const Face& face : faces) {
        gl.Normal3f(face.normal[0], face.normal[1], face.normal[2]);
        for (const auto& p : face.corners) {
            // The cube is shrunk in its coordinates rather than with Scalef: a scale in the
            // modelview would also change the length of the transformed normals, and with it the
            // generated coordinates, as GL_NORMALIZE is not enabled.
            gl.Vertex3f(p[0] * 0.9f, p[1] * 0.9f, p[2] * 0.9f);
        }
    }
    gl.End();
    gl.Disable(GL_TEXTURE_GEN_S);
    gl.Disable(GL_TEXTURE_GEN_T);
    gl.DeleteQuadric(quadric);
}

// A glyph atlas in 256 display lists as the show's font makes them, printed with
// a list base and signed bytes inside an orthographic frame, blended.
template <class G> void FontLists(G& gl) {
    ShowStart(gl);
    const unsigned texture = UploadPicture(gl, true, GL_LINEAR);
    const unsigned base = gl.GenLists(256);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    for (int g = 0; g < 256; ++g) {
        // The atlas is 16 x 16 cells with row 0 at the top, while t grows upwards. Glyph 65 is
        // column 1, row 4: s0 = 0.0625, r = 0.25 and t0 = 1 - 0.25 - 0.0625 = 0.6875.
        const float s0 = float(g % 16) / 16.0f;
        const float r = float(g / 16) / 16.0f;
        const float t0 = 1.0f - r - 0.0625f;
        gl.NewList(base + unsigned(g), GL_COMPILE);
        gl.Begin(GL_QUADS);
        gl.TexCoord2f(s0, t0);
        gl.Vertex2i(0, 0);
        gl.TexCoord2f(s0 + 0.0625f, t0);
        gl.Vertex2i(16, 0);
        gl.TexCoord2f(s0 + 0.0625f, t0 + 0.0625f);
        gl.Vertex2i(16, 16);
        gl.TexCoord2f(s0, t0 + 0.0625f);
        gl.Vertex2i(0, 16);
        gl.End();
        // The advance is part of the list, so replaying a text moves the modelview glyph by glyph.
        // It is 10 against a quad width of 16, so neighbours overlap and blend over each other.
        gl.Translated(10.0, 0.0, 0.0);
        gl.EndList();
    }
    gl.Enable(GL_BLEND);
    gl.Color4f(1.0f, 0.8f, 0.6f, 0.7f);
    const char* lines[] = {"Greets go to", "Our genetics are different...", "\x7f\x20~!"};
    const GLenum blends[3][2] = {{GL_ONE_MINUS_SRC_ALPHA, GL_ONE},
                                 {GL_ONE, GL_ONE_MINUS_SRC_COLOR},
                                 {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}};
    for (int i = 0; i < 3; ++i) {
        gl.BlendFunc(blends[i][0], blends[i][1]);
        gl.Disable(GL_DEPTH_TEST);
        gl.MatrixMode(GL_PROJECTION);
        // Both matrices are saved because the text replaces the projection and its glyphs leave
        // the modelview advanced. Push and pop act on the stack selected by MatrixMode, so the
        // mode is set before each.
        gl.PushMatrix();
        gl.LoadIdentity();
        gl.Ortho(0.0, 640.0, 0.0, 480.0, -100.0, 100.0);
        gl.MatrixMode(GL_MODELVIEW);
        gl.PushMatrix();
        gl.LoadIdentity();
        gl.Translated(20.0 + 13.5 * i, 60.0 + 140.0 * i, 0.0);
        gl.Scalef(1.5f + 0.5f * float(i), 1.5f + 0.5f * float(i), 1.5f);
        // Subtracting 32 maps a space to the first list of a bank of 128. 'G' (71) calls base + 39
        // on the first line; 'O' (79) calls base + 175 on the second, which uses the upper bank.
        // If base is below 32 the unsigned subtraction wraps, and adding the character code wraps
        // it back.
        gl.ListBase(base - 32 + 128 * unsigned(i % 2));
        gl.CallLists(int(std::strlen(lines[i])), GL_BYTE, lines[i]);
        gl.MatrixMode(GL_PROJECTION);
        gl.PopMatrix();
        gl.MatrixMode(GL_MODELVIEW);
        gl.PopMatrix();
        gl.Enable(GL_DEPTH_TEST);
    }
    gl.DeleteLists(base, 256);
}

// Quads, a quad strip and triangle strips with colours per vertex, under three
// blend functions, culling either face, depth testing and a scissor box; lines.
template <class G> void BlendedStrips(G& gl) {
    ShowStart(gl);
    const unsigned texture = UploadPicture(gl, true, GL_LINEAR_MIPMAP_NEAREST);
    gl.ClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    // ShowStart has already cleared to black, so the new colour needs a second clear to show.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Translatef(0.0f, 0.0f, -30.0f);
    gl.Disable(GL_TEXTURE_2D);
    gl.Begin(GL_QUADS); // a quad far from a parallelogram: the split diagonal shows
    gl.Color3f(1, 0, 0);
    gl.Vertex2f(-12, -9);
    gl.Color3f(0, 1, 0);
    gl.Vertex2f(-2, -8);
    gl.Color3f(0, 0, 1);
    gl.Vertex2f(-3, 3);
    gl.Color3f(1, 1, 1);
    gl.Vertex2f(-11, -1);
    gl.End();
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_FRONT);
    gl.PushMatrix();
    gl.Rotatef(-100.0f, 1.0f, 0.0f, 0.0f); // turned away: the front faces are culled
    gl.Begin(GL_QUAD_STRIP);
    // Thirteen pairs of vertices make twelve quads. The colour is set once per pair and shared by
    // both vertices; each has its own texture coordinate.
    for (int k = 0; k <= 12; ++k) {
        const float x = -2.0f + float(k) * 1.2f;
        const float y = 4.0f * std::sin(float(k) * 0.7f);
        gl.Color3f(0.5f + 0.5f * std::sin(float(k)), 0.6f, 1.0f - float(k) / 12.0f);
        gl.TexCoord2f(float(k) / 12.0f, 0.0f);
        gl.Vertex3f(x, y, -6.0f);
        gl.TexCoord2f(float(k) / 12.0f, 1.0f);
        gl.Vertex3f(x + 0.6f, y + 1.0f, 8.0f);
    }
    gl.End();
    gl.PopMatrix();
    // Culling is still enabled. The strip below winds anticlockwise from its first triangle, (-6,
    // -10), (-1, -8), (-6, -6), so it faces the eye and survives only with back faces culled.
    gl.CullFace(GL_BACK);
    // Multiplies the source by itself before adding it, so a channel of 0.5 contributes 0.25.
    gl.BlendFunc(GL_SRC_COLOR, GL_ONE);
    gl.Begin(GL_TRIANGLE_STRIP);
    for (int k = 0; k < 10; ++k) {
        gl.Color4f(1.0f, float(k) / 10.0f, 0.3f, 0.5f);
        gl.TexCoord2d(k % 2, k / 9.0);
        gl.Vertex3f(-6.0f + float(k % 2) * 5.0f, -10.0f + float(k) * 2.0f, float(k % 3));
    }
    gl.End();
    gl.Disable(GL_CULL_FACE);
    // The box is in window pixels from the lower left corner: x from 100 to 479 and y from 120 to
    // 319.
    gl.Scissor(100, 120, 380, 200);
    gl.Enable(GL_SCISSOR_TEST);
    gl.BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE);
    gl.Begin(GL_QUADS);
    gl.Color4f(0.5f, 0.5f, 0.7f, 0.8f);
    gl.TexCoord2f(0, 0);
    gl.Vertex3f(2, -4, 2);
    gl.TexCoord2f(4, 0); // minified and repeated: the mipmaps are sampled
    gl.Vertex3f(12, -4, -30);
    gl.TexCoord2f(4, 4);
    gl.Vertex3f(12, 8, -30);
    gl.TexCoord2f(0, 4);
    gl.Vertex3f(2, 8, 2);
    gl.End();
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_TEXTURE_2D);
    gl.Begin(GL_LINES);
    // Depth testing is still on, so the lines, which recede from z = 0 to z = -5, can be hidden by
    // what was drawn earlier.
    for (int k = 0; k < 8; ++k) {
        gl.Color3f(1, 1, float(k) / 8.0f);
        gl.Vertex3f(-14.0f, -10.0f + 2.5f * float(k), 0.0f);
        gl.Vertex3f(14.0f, -9.0f + 2.5f * float(k), -5.0f);
    }
    gl.End();
    gl.Enable(GL_TEXTURE_2D);
}

// What the player does over a frame: a clear with its own colour and box inside
// a pushed attribute block, then one whose colour and box are read back and put
// back by hand. A half-transparent quad over the whole frame afterwards shows
// whether the box, the clear colour, blending and the scissor test came back.
template <class G> void SavedAttributes(G& gl) {
    ShowStart(gl);
    gl.Disable(GL_TEXTURE_2D);
    gl.Disable(GL_DEPTH_TEST);
    gl.ClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    // This clear must come before the scissor test is enabled, since glClear respects the box and
    // would otherwise fill only part of the frame.
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Scissor(100, 80, 300, 200);
    gl.Enable(GL_SCISSOR_TEST);

    // The colour-buffer group holds the clear colour, the blend switch and the blend function; the
    // scissor group holds the box and its switch. Everything changed before PopAttrib belongs to
    // one of the two.
    gl.PushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE);
    gl.ClearColor(0.6f, 0.1f, 0.1f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT); // the whole frame
    gl.PopAttrib();
    gl.Clear(GL_COLOR_BUFFER_BIT); // the first colour again, in the box

    GLint box[4] = {};
    GLfloat clear[4] = {};
    // The queries have to come before the box and colour are changed below. After a correct pop
    // they give scissoring on, blending off, the box 100, 80, 300, 200 and the first clear colour.
    const bool scissored = gl.IsEnabled(GL_SCISSOR_TEST);
    const bool blended = gl.IsEnabled(GL_BLEND);
    gl.GetIntegerv(GL_SCISSOR_BOX, box);
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    gl.Scissor(420, 300, 120, 90);
    gl.ClearColor(1.0f, 0.8f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Scissor(box[0] + 20, box[1] + 20, box[2], box[3]);  // moved: a box read wrong shows
    gl.ClearColor(clear[2], clear[1], clear[0], clear[3]); // swapped: so does a wrong colour
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // With correct answers neither branch runs, so scissoring stays on and the final quad touches
    // only the moved box. There it blends (0.4, 0.3, 0.2) half and half with white to (0.7, 0.65,
    // 0.6).
    if (!scissored) {
        gl.Disable(GL_SCISSOR_TEST);
    }
    if (blended) {
        gl.Disable(GL_SCISSOR_TEST); // a blend left on shows over the whole frame
    }

    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // Maps one unit to one pixel, so the quad's corners are those of the 640 x 480 frame.
    gl.Ortho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    gl.Begin(GL_QUADS);
    gl.Vertex2f(0.0f, 0.0f);
    gl.Vertex2f(640.0f, 0.0f);
    gl.Vertex2f(640.0f, 480.0f);
    gl.Vertex2f(0.0f, 480.0f);
    gl.End();
    gl.Disable(GL_BLEND);
    gl.Enable(GL_TEXTURE_2D);
    gl.Enable(GL_DEPTH_TEST);
}
