/*
 * Keeps the modelview and projection stacks and applies the fixed-function matrix calls to the top
 * of the one matrixMode_ selects. While a display list is being recorded, the calls that can be
 * recorded store themselves first and go on to the matrices only when compileAndExecute_ is set. A
 * change to a top matrix ends in MatrixChanged, which passes it on to the state used for drawing.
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

// The matrix stacks and the GLU constructions on them, as the fixed-function
// calls set them.

namespace {

// Limit for each stack; a push beyond it is ignored, so the pop meant to match it removes an
// earlier level.
constexpr std::size_t kStackDepth = 32;

} // namespace

// ---- matrices ---------------------------------------------------------------------------

std::vector<Matrix>& Pipeline::CurrentStack() {
    // Texture mode would fall through to the modelview stack here, so callers turn that mode away
    // before they ask for a stack.
    return matrixMode_ == kProjection ? projection_ : modelview_;
}

void Pipeline::MatrixChanged() {
    if (matrixMode_ == kProjection) {
        // The projection is copied into state_ because the drawing state carries it; the modelview
        // is applied to the vertices on the CPU, so only the normal matrix derived from it has to
        // be marked for renewal.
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
    // An unknown mode leaves the current one in force.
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
        // The new top equals the old one, so nothing derived from it changes and MatrixChanged is
        // not called.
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
    // The last matrix stays, because every operation here takes back() of the stack and needs one
    // to be there. After a real pop a different matrix is on top, hence the MatrixChanged.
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
    // Inside the macro, top is the matrix being changed, which is why the clipping plane is called
    // top_. The es2:: is needed too: within the class, plain Ortho would find this method and not
    // the matrix function.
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

} // namespace es2
