#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gl/es2/Es2Enums.h"
#include "gl/es2/Es2Pipeline.h"
#include "gl/es2/Es2Program.h"

namespace es2 {

using namespace enums;

// The matrix stacks and the GLU constructions on them; lights, materials, fog and
// texture coordinate generation, as the fixed-function calls set them.

namespace {

constexpr std::size_t kStackDepth = 32;

} // namespace

// ---- matrices ---------------------------------------------------------------------------

std::vector<Matrix>& Pipeline::CurrentStack() {
    return matrixMode_ == kProjection ? projection_ : modelview_;
}

void Pipeline::MatrixChanged() {
    if (matrixMode_ == kProjection) {
        std::memcpy(state_.projection, projection_.back().m, sizeof state_.projection);
    } else {
        normalMatrixStale_ = true;
    }
}

void Pipeline::MatrixMode(Enum mode) {
    if (Recording()) {
        Record({ListCommand::kMatrixMode, {}, mode});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (mode == kModelview || mode == kProjection || mode == kTexture) {
        matrixMode_ = mode;
    }
}

// The texture matrix is not offered: calls made in its mode change nothing.
#define ES2_MATRIX_OP(body)                                                                        \
    if (matrixMode_ == kTexture || inBegin_) {                                                     \
        return;                                                                                    \
    }                                                                                              \
    Matrix& top = CurrentStack().back();                                                           \
    body;                                                                                          \
    MatrixChanged();

void Pipeline::LoadIdentity() {
    if (Recording()) {
        Record({ListCommand::kLoadIdentity, {}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    ES2_MATRIX_OP(top = Matrix::Identity())
}

void Pipeline::PushMatrix() {
    if (Recording()) {
        Record({ListCommand::kPushMatrix, {}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (matrixMode_ == kTexture) {
        return;
    }
    std::vector<Matrix>& stack = CurrentStack();
    if (stack.size() < kStackDepth) {
        const Matrix top = stack.back();
        stack.push_back(top);
    }
}

void Pipeline::PopMatrix() {
    if (Recording()) {
        Record({ListCommand::kPopMatrix, {}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (matrixMode_ == kTexture) {
        return;
    }
    std::vector<Matrix>& stack = CurrentStack();
    if (stack.size() > 1) {
        stack.pop_back();
        MatrixChanged();
    }
}

void Pipeline::Translatef(float x, float y, float z) {
    if (Recording()) {
        Record({ListCommand::kTranslate, {x, y, z, 0}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    ES2_MATRIX_OP(es2::Translate(top, x, y, z))
}

void Pipeline::Rotatef(float degrees, float x, float y, float z) {
    if (Recording()) {
        Record({ListCommand::kRotate, {degrees, x, y, z}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    ES2_MATRIX_OP(es2::Rotate(top, degrees, x, y, z))
}

void Pipeline::Scalef(float x, float y, float z) {
    if (Recording()) {
        Record({ListCommand::kScale, {x, y, z, 0}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    ES2_MATRIX_OP(es2::Scale(top, x, y, z))
}

void Pipeline::MultMatrixd(const double* m) {
    ES2_MATRIX_OP(es2::MultiplyBy(top, m))
}

void Pipeline::MultMatrixf(const float* m) {
    ES2_MATRIX_OP(es2::MultiplyBy(top, m))
}

void Pipeline::Ortho(double left, double right, double bottom, double top_, double nearVal,
                     double farVal) {
    ES2_MATRIX_OP(es2::Ortho(top, left, right, bottom, top_, nearVal, farVal))
}

void Pipeline::Frustum(double left, double right, double bottom, double top_, double nearVal,
                       double farVal) {
    ES2_MATRIX_OP(es2::Frustum(top, left, right, bottom, top_, nearVal, farVal))
}

void Pipeline::Perspective(double fovy, double aspect, double zNear, double zFar) {
    ES2_MATRIX_OP(es2::Perspective(top, fovy, aspect, zNear, zFar))
}

void Pipeline::LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
                      double centerZ, double upX, double upY, double upZ) {
    ES2_MATRIX_OP(es2::LookAt(top, eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ))
}

#undef ES2_MATRIX_OP

// ---- lighting and fog -------------------------------------------------------------------

void Pipeline::Lightfv(Enum lightName, Enum name, const float* v) {
    if (lightName < kLight0 || lightName >= kLight0 + kMaxLights) {
        return;
    }
    Light& light = state_.lights[lightName - kLight0];
    switch (name) {
    case kAmbient:
        Copy4(light.ambient, v);
        break;
    case kDiffuse:
        Copy4(light.diffuse, v);
        break;
    case kSpecular:
        Copy4(light.specular, v);
        break;
    case kPosition:
        TransformPoint(modelview_.back(), v, light.position);
        break;
    case kSpotDirection:
        TransformDirection(modelview_.back(), v, light.spotDirection);
        break;
    case kSpotExponent:
        if (v[0] >= 0.0f && v[0] <= 128.0f) {
            light.spotExponent = v[0];
        }
        break;
    case kSpotCutoff:
        if ((v[0] >= 0.0f && v[0] <= 90.0f) || v[0] == 180.0f) {
            light.spotCutoff = v[0];
        }
        break;
    case kConstantAttenuation:
    case kLinearAttenuation:
    case kQuadraticAttenuation:
        if (v[0] >= 0.0f) {
            light.attenuation[name - kConstantAttenuation] = v[0];
        }
        break;
    default:
        break;
    }
}

void Pipeline::Materialfv(Enum face, Enum name, const float* v) {
    if (face == GL_BACK) {
        return; // one-sided lighting reads the front material only
    }
    Material& m = state_.material;
    switch (name) {
    case kAmbient:
        Copy4(m.ambient, v);
        break;
    case kDiffuse:
        Copy4(m.diffuse, v);
        break;
    case kAmbientAndDiffuse:
        Copy4(m.ambient, v);
        Copy4(m.diffuse, v);
        break;
    case kSpecular:
        Copy4(m.specular, v);
        break;
    case kEmission:
        Copy4(m.emission, v);
        break;
    case kShininess:
        if (v[0] >= 0.0f && v[0] <= 128.0f) {
            m.shininess = v[0];
        }
        break;
    default:
        break;
    }
}

void Pipeline::Fogi(Enum name, int value) {
    if (name == kFogMode) {
        if (Enum(value) == kLinear || Enum(value) == kExp || Enum(value) == kExp2) {
            state_.fogMode = value;
        }
        return;
    }
    Fogf(name, float(value));
}

void Pipeline::Fogf(Enum name, float value) {
    switch (name) {
    case kFogMode:
        Fogi(name, int(value));
        break;
    case kFogDensity:
        if (value >= 0.0f) {
            state_.fogDensity = value;
        }
        break;
    case kFogStart:
        state_.fogStart = value;
        break;
    case kFogEnd:
        state_.fogEnd = value;
        break;
    default:
        break;
    }
}

void Pipeline::Fogfv(Enum name, const float* values) {
    if (name == kFogColor) {
        for (int k = 0; k < 4; ++k) {
            state_.fogColor[k] = std::clamp(values[k], 0.0f, 1.0f);
        }
        return;
    }
    Fogf(name, values[0]);
}

void Pipeline::TexGeni(Enum coord, Enum name, int value) {
    if (name != kTextureGenMode) {
        return;
    }
    const std::uint32_t sphere = Enum(value) == kSphereMap ? 1 : 0;
    if (coord == kS) {
        state_.sphereS = sphere;
    } else if (coord == kT) {
        state_.sphereT = sphere;
    }
}

} // namespace es2
