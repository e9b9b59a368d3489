/*
 * Checks fog settings and stores them in the pipeline's draw state, making no GL call itself. The
 * three entry points lead into one another: the vector form handles the colour and passes the rest
 * to the float form, while the mode is settled in the integer form.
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

// Fog, as the fixed-function calls set it for the shader.

void Pipeline::Fogi(Enum name, int value) {
    // The mode must be dealt with here, because Fogf sends it back to this method and forwarding
    // it again would never end. An unknown mode keeps the old one.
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
        // A negative density is ignored and the previous one stays.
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
    // Every parameter but the colour is a single number, so only the first element is read.
    Fogf(name, values[0]);
}

} // namespace es2
