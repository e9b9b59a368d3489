#pragma once

// What the pipeline's files share: a built program with its uniforms' places,
// the attributes' places, and two small copies.

#include <GLES2/gl2.h>

#include <cstring>

#include "gl/es2/Es2Pipeline.h"

namespace es2 {

struct Pipeline::Program {
    GLuint id = 0;
    GLint projection, sceneColor, shininess;
    GLint lightPosition, lightAmbient, lightDiffuse, lightSpecular, lightSpot, lightAttenuation;
    GLint texture, fog, fogColor;
};

enum Attribute : GLuint { kPositionAt, kNormalAt, kColorAt, kTexCoordAt, kLitPositionAt };

inline void Copy4(float* to, const float* from) {
    std::memcpy(to, from, 4 * sizeof(float));
}

inline void Set4(float* to, float a, float b, float c, float d) {
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

} // namespace es2
