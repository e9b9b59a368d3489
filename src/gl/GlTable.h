#pragma once

// Every OpenGL and GLU function the show calls, one row each: GL(name, kind)
// for libGL's gl<name>, GLU(name, kind) for libGLU's glu<name>. The dispatch
// table, the wrappers the show calls and every backend's table are made from
// these rows: the driver's by naming libGL's function of each, the recorder's,
// the list book's, the state keeper's and the GLES 2 backend's by gl::TableOf;
// a function the show starts to use is one row here, the GLES 2
// pipeline's method of the same name (the build stops while it is missing) and,
// if its kind is Keep, what the keeper does with it.
//
// The kind says what a frame run without drawing does with the call:
//   Draw    draws or waits: dropped
//   State   changes state that outlives the call: goes to the driver, which keeps it
//   Attrib  sets a current vertex attribute: kept between glBegin and glEnd, set at glEnd
//   Object  makes, fills or reads an object or the frame: goes to the driver
//   Keep    handled by the keeper itself (blocks, display lists, GLU's drawing)
#define BREVANTI_GL_TABLE(GL, GLU)                                                                 \
    GL(Begin, Keep)                                                                                \
    GL(End, Keep)                                                                                  \
    GL(Vertex2f, Draw)                                                                             \
    GL(Vertex2i, Draw)                                                                             \
    GL(Vertex3f, Draw)                                                                             \
    GL(Clear, Draw)                                                                                \
    GL(Finish, Draw)                                                                               \
    GL(Color3f, Attrib)                                                                            \
    GL(Color4f, Attrib)                                                                            \
    GL(Normal3f, Attrib)                                                                           \
    GL(TexCoord2f, Attrib)                                                                         \
    GL(TexCoord2d, Attrib)                                                                         \
    GL(Enable, State)                                                                              \
    GL(Disable, State)                                                                             \
    GL(BlendFunc, State)                                                                           \
    GL(ShadeModel, State)                                                                          \
    GL(DepthFunc, State)                                                                           \
    GL(CullFace, State)                                                                            \
    GL(ClearColor, State)                                                                          \
    GL(ClearDepth, State)                                                                          \
    GL(Hint, State)                                                                                \
    GL(Fogf, State)                                                                                \
    GL(Fogi, State)                                                                                \
    GL(Fogfv, State)                                                                               \
    GL(Lightf, State)                                                                              \
    GL(Lightfv, State)                                                                             \
    GL(Materialf, State)                                                                           \
    GL(Materialfv, State)                                                                          \
    GL(TexGeni, State)                                                                             \
    GL(Viewport, State)                                                                            \
    GL(Scissor, State)                                                                             \
    GL(MatrixMode, State)                                                                          \
    GL(LoadIdentity, State)                                                                        \
    GL(PushMatrix, State)                                                                          \
    GL(PopMatrix, State)                                                                           \
    GL(PushAttrib, State)                                                                          \
    GL(PopAttrib, State)                                                                           \
    GL(Translatef, State)                                                                          \
    GL(Translated, State)                                                                          \
    GL(Rotatef, State)                                                                             \
    GL(Rotated, State)                                                                             \
    GL(Scalef, State)                                                                              \
    GL(Ortho, State)                                                                               \
    GL(ListBase, State)                                                                            \
    GL(BindTexture, State)                                                                         \
    GL(PixelStorei, State)                                                                         \
    GL(ReadBuffer, State)                                                                          \
    GL(GetIntegerv, Object)                                                                        \
    GL(GetFloatv, Object)                                                                          \
    GL(IsEnabled, Object)                                                                          \
    GL(GetString, Object)                                                                          \
    GL(GenTextures, Object)                                                                        \
    GL(DeleteTextures, Object)                                                                     \
    GL(TexParameteri, Object)                                                                      \
    GL(TexParameterf, Object)                                                                      \
    GL(TexImage2D, Object)                                                                         \
    GL(ReadPixels, Object)                                                                         \
    GL(GenLists, Object)                                                                           \
    GL(DeleteLists, Object)                                                                        \
    GL(NewList, Keep)                                                                              \
    GL(EndList, Keep)                                                                              \
    GL(CallLists, Keep)                                                                            \
    GLU(Perspective, State)                                                                        \
    GLU(LookAt, State)                                                                             \
    GLU(NewQuadric, Object)                                                                        \
    GLU(DeleteQuadric, Object)                                                                     \
    GLU(QuadricNormals, Object)                                                                    \
    GLU(QuadricTexture, Object)                                                                    \
    GLU(QuadricOrientation, Object)                                                                \
    GLU(Build2DMipmaps, Object)                                                                    \
    GLU(Sphere, Keep)
