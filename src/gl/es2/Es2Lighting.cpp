/*
 * Stores light and material parameters in the draw state after checking their ranges, leaving the
 * old value in place when a new one is out of range. Positions and spot directions are moved to
 * eye space on the way in, the same space Vertex3f puts its vertices in.
 */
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

// Lights and materials, as the fixed-function calls set them for the shader.

void Pipeline::Lightfv(Enum lightName, Enum name, const float* v) {
    // The subtraction below is only a valid index once this range has been checked.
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
        // The modelview in force now is applied once, so later matrix changes do not move the
        // light. Callers set the matrix before the position.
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
        // A cutoff is a half angle up to 90 degrees, or exactly 180 for no cone at all; 120 leaves
        // the old value.
        if ((v[0] >= 0.0f && v[0] <= 90.0f) || v[0] == 180.0f) {
            light.spotCutoff = v[0];
        }
        break;
    case kConstantAttenuation:
    case kLinearAttenuation:
    case kQuadraticAttenuation:
        if (v[0] >= 0.0f) {
            // The name selects the slot: constant 0, linear 1, quadratic 2.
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

} // namespace es2
