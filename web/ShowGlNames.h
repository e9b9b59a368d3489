/*
 * Declares a show_ twin for a fixed set of OpenGL and GLU functions and then, by macro, turns
 * later uses of the plain names into uses of the twins. The order is what makes it work: the
 * system headers come first, so their declarations keep the real names, then the twins take their
 * types from those declarations, and the renames come last. A source that defines
 * BREVANTI_SHOW_GL_DEFINITIONS before this point gets the twins without the renames, so there a
 * plain glClear still means the system's function. The renames are object-like macros, so they
 * also catch a function whose address is taken, not just calls. A C source gets none of this, as
 * everything sits under __cplusplus.
 */
#pragma once

// Forced into every file of the show's libraries in the browser build: the
// OpenGL 1.x and GLU functions the show calls are renamed to entry points of
// the web program (ShowGl.cpp), which run them on the GLES 2 pipeline. The GLES 2
// functions of the same names (glEnable, glClear, ...) stay WebGL's own, for the
// pipeline to draw with.

#ifdef __cplusplus
#include <GL/gl.h>
#include <GL/glu.h>

// Applies X to each name in turn. The list has to stay in step with the #define block below: a
// name only here is declared but its calls still reach the system's function, while a name only
// there turns calls into an undeclared show_ name. Each entry must be a function that gl.h or
// glu.h declares, since its type is read from there.
#define BREVANTI_SHOW_GL(X)                                                                        \
    X(glBegin)                                                                                     \
    X(glEnd) X(glVertex2f) X(glVertex2i) X(glVertex3f) X(glClear) X(glFinish) X(glColor3f)         \
        X(glColor4f) X(glNormal3f) X(glTexCoord2f) X(glTexCoord2d) X(glEnable) X(glDisable)        \
            X(glBlendFunc) X(glShadeModel) X(glDepthFunc) X(glCullFace) X(glClearColor)            \
                X(glClearDepth) X(glHint) X(glFogf) X(glFogi) X(glFogfv) X(glLightf) X(glLightfv)  \
                    X(glMaterialf) X(glMaterialfv) X(glTexGeni) X(glViewport) X(glScissor)         \
                        X(glMatrixMode) X(glLoadIdentity) X(glPushMatrix) X(glPopMatrix)           \
                            X(glTranslatef) X(glTranslated) X(glRotatef) X(glRotated) X(glScalef)  \
                                X(glOrtho) X(glListBase) X(glBindTexture) X(glPixelStorei)         \
                                    X(glReadBuffer) X(glGetIntegerv) X(glGenTextures)              \
                                        X(glDeleteTextures) X(glTexParameteri) X(glTexParameterf)  \
                                            X(glTexImage2D) X(glReadPixels) X(glGenLists)          \
                                                X(glDeleteLists) X(glNewList) X(glEndList)         \
                                                    X(glCallLists) X(gluPerspective) X(gluLookAt)  \
                                                        X(gluNewQuadric) X(gluDeleteQuadric)       \
                                                            X(gluQuadricNormals)                   \
                                                                X(gluQuadricTexture)               \
                                                                    X(gluQuadricOrientation)       \
                                                                        X(gluSphere)               \
                                                                            X(gluBuild2DMipmaps)

// Copies the signature instead of spelling it out: glVertex2f gives extern "C" void
// show_glVertex2f(GLfloat, GLfloat). A definition that sees this declaration and has other
// parameters fails to compile. The semicolon is part of the macro because the list puts nothing
// between its entries.
#define BREVANTI_DECLARE_SHOW_GL(name) extern "C" decltype(::name) show_##name;
// Must expand before the renames: after them, decltype(::glBegin) would read
// decltype(::show_glBegin) and ask for the type of the function still being declared.
BREVANTI_SHOW_GL(BREVANTI_DECLARE_SHOW_GL)
#undef BREVANTI_DECLARE_SHOW_GL

#ifndef BREVANTI_SHOW_GL_DEFINITIONS
#define glBegin show_glBegin
#define glEnd show_glEnd
#define glVertex2f show_glVertex2f
#define glVertex2i show_glVertex2i
#define glVertex3f show_glVertex3f
#define glClear show_glClear
#define glFinish show_glFinish
#define glColor3f show_glColor3f
#define glColor4f show_glColor4f
#define glNormal3f show_glNormal3f
#define glTexCoord2f show_glTexCoord2f
#define glTexCoord2d show_glTexCoord2d
#define glEnable show_glEnable
#define glDisable show_glDisable
#define glBlendFunc show_glBlendFunc
#define glShadeModel show_glShadeModel
#define glDepthFunc show_glDepthFunc
#define glCullFace show_glCullFace
#define glClearColor show_glClearColor
#define glClearDepth show_glClearDepth
#define glHint show_glHint
#define glFogf show_glFogf
#define glFogi show_glFogi
#define glFogfv show_glFogfv
#define glLightf show_glLightf
#define glLightfv show_glLightfv
#define glMaterialf show_glMaterialf
#define glMaterialfv show_glMaterialfv
#define glTexGeni show_glTexGeni
#define glViewport show_glViewport
#define glScissor show_glScissor
#define glMatrixMode show_glMatrixMode
#define glLoadIdentity show_glLoadIdentity
#define glPushMatrix show_glPushMatrix
#define glPopMatrix show_glPopMatrix
#define glTranslatef show_glTranslatef
#define glTranslated show_glTranslated
#define glRotatef show_glRotatef
#define glRotated show_glRotated
#define glScalef show_glScalef
#define glOrtho show_glOrtho
#define glListBase show_glListBase
#define glBindTexture show_glBindTexture
#define glPixelStorei show_glPixelStorei
#define glReadBuffer show_glReadBuffer
#define glGetIntegerv show_glGetIntegerv
#define glGenTextures show_glGenTextures
#define glDeleteTextures show_glDeleteTextures
#define glTexParameteri show_glTexParameteri
#define glTexParameterf show_glTexParameterf
#define glTexImage2D show_glTexImage2D
#define glReadPixels show_glReadPixels
#define glGenLists show_glGenLists
#define glDeleteLists show_glDeleteLists
#define glNewList show_glNewList
#define glEndList show_glEndList
#define glCallLists show_glCallLists
#define gluPerspective show_gluPerspective
#define gluLookAt show_gluLookAt
#define gluNewQuadric show_gluNewQuadric
#define gluDeleteQuadric show_gluDeleteQuadric
#define gluQuadricNormals show_gluQuadricNormals
#define gluQuadricTexture show_gluQuadricTexture
#define gluQuadricOrientation show_gluQuadricOrientation
#define gluSphere show_gluSphere
#define gluBuild2DMipmaps show_gluBuild2DMipmaps
#endif
#endif
