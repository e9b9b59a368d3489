#pragma once

// The lasting state of libGL that the show's calls can change, read back from the
// driver as values and set on it again: capabilities, blending, depth, culling,
// clear values, hints, fog, lights, materials, texture generation, viewport and
// scissor, the three matrix stacks whole, the list base, the bound texture, pixel
// storage and the current colour, normal and texture coordinate. What the show's
// start-up makes (texture objects, display lists, quadrics) is not in it: those
// stay as they are and the state only names them.
//
// Read and set with the driver's context current and no block open. Light
// positions and spot directions are kept in eye space, as the driver keeps them,
// and set again under an identity modelview, so they come back exactly.

#include <vector>

#include <GL/gl.h>

namespace gl {

struct DriverState {
    static constexpr int kLights = 8;
    static constexpr int kFaces = 2; // front and back

    struct Light {
        GLfloat ambient[4], diffuse[4], specular[4], position[4], spotDirection[3];
        GLfloat spotExponent, spotCutoff, attenuation[3];
    };
    struct Material {
        GLfloat ambient[4], diffuse[4], specular[4], emission[4], shininess;
    };
    struct Matrix {
        GLfloat m[16];
    };

    std::vector<GLboolean> enabled; // one per entry of the capability table
    GLint blendSource = 0, blendDestination = 0;
    GLint shadeModel = 0, depthFunc = 0, cullFace = 0;
    GLboolean depthMask = GL_TRUE;
    GLfloat clearColor[4] = {};
    GLdouble clearDepth = 1.0;
    std::vector<GLint> hints; // one per entry of the hint table
    GLint fogMode = 0;
    GLfloat fogDensity = 0, fogStart = 0, fogEnd = 0, fogColor[4] = {};
    Light lights[kLights] = {};
    Material materials[kFaces] = {};
    GLint texGenMode[2] = {}; // s and t
    GLint viewport[4] = {}, scissorBox[4] = {};
    GLint matrixMode = 0;
    std::vector<Matrix> stacks[3]; // modelview, projection, texture; bottom first
    GLint listBase = 0;
    GLint boundTexture = 0;
    GLint packAlignment = 4, unpackAlignment = 4;
    GLfloat color[4] = {}, normal[3] = {}, texCoord[4] = {};
};

#ifndef __EMSCRIPTEN__
void ReadDriverState(DriverState* state);
void SetDriverState(const DriverState& state);
#endif

} // namespace gl
