// What the recorder keeps of the state the show's calls set: the record each
// block and text is drawn with.
#include "gl/Recorder.h"

namespace gl {

// Applies a followed call to the recorded state by trying three groups in turn: vertex attributes,
// settings and matrices. The first two report whether they took the call, so FollowState stops at
// the first match. Matrix calls act on the matrix and the stack that the current matrix mode
// selects. Enabled and Fog read back what the settings group put in its maps, with a fallback for
// names not set so far.
bool RecordedState::Enabled(GLenum cap) const {
    const auto found = enabled.find(cap);
    if (found != enabled.end()) {
        return found->second;
    }
    // These two capabilities start switched on in OpenGL, the others off.
    return cap == GL_DITHER || cap == GL_MULTISAMPLE;
}

double RecordedState::Fog(GLenum pname) const {
    const auto found = fog.find(pname);
    if (found != fog.end()) {
        return found->second;
    }
    return pname == GL_FOG_MODE ? double(GL_EXP) : pname == GL_FOG_END ? 1.0 : 0.0;
}

// Returns a reference so that loads, products and pops change the matrix in place. The texture
// matrix lives outside RecordedState, so blocks and texts carry no copy of it; modes other than
// projection and texture work on the modelview.
Matrix& Recorder::Current() {
    switch (state.matrixMode) {
    case GL_PROJECTION:
        return state.projection;
    case GL_TEXTURE:
        return textureMatrix;
    default:
        return state.modelview;
    }
}

namespace {

GLenum EnumArg(const Call& call, int k) {
    return static_cast<GLenum>(call.Int(k));
}

float FloatArg(const Call& call, int k) {
    return static_cast<float>(call.Real(k));
}

// The colour, normal and texture coordinates the next vertex takes; false for
// any other call.
bool FollowVertexAttributes(const Call& call, RecordedState& state) {
    switch (call.fn) {
    case Fn::glColor3f:
    case Fn::glColor4f:
        for (int k = 0; k < 3; ++k) {
            state.color[k] = FloatArg(call, k);
        }
        // glColor3f gives no alpha, and OpenGL sets it to 1 rather than keeping the last one.
        state.color[3] = call.fn == Fn::glColor4f ? FloatArg(call, 3) : 1.0f;
        return true;
    case Fn::glNormal3f:
        for (int k = 0; k < 3; ++k) {
            state.normal[k] = FloatArg(call, k);
        }
        return true;
    case Fn::glTexCoord2f:
    case Fn::glTexCoord2d:
        state.texCoord[0] = FloatArg(call, 0);
        state.texCoord[1] = FloatArg(call, 1);
        return true;
    default:
        return false;
    }
}

// The switches, modes and values a draw is made with; false for any other call.
bool FollowSettings(const Call& call, RecordedState& state) {
    const auto u = [&](int k) { return EnumArg(call, k); };
    switch (call.fn) {
    case Fn::glEnable:
    case Fn::glDisable:
        // Switching off stores false instead of removing the entry, since Enabled would take a
        // missing GL_DITHER for on.
        state.enabled[u(0)] = call.fn == Fn::glEnable;
        return true;
    case Fn::glBlendFunc:
        state.blendSrc = u(0);
        state.blendDst = u(1);
        return true;
    case Fn::glCullFace:
        state.cullFace = u(0);
        return true;
    case Fn::glDepthFunc:
        state.depthFunc = u(0);
        return true;
    case Fn::glShadeModel:
        state.shadeModel = u(0);
        return true;
    case Fn::glClearColor:
        for (int k = 0; k < 4; ++k) {
            state.clearColor[k] = call.Real(k);
        }
        return true;
    case Fn::glFogf:
        state.fog[u(0)] = call.Real(1);
        return true;
    case Fn::glFogi:
        // Widened to share one map with glFogf: GL_LINEAR is kept as 9729.0, the form in which Fog
        // also gives its default mode.
        state.fog[u(0)] = double(call.Int(1));
        return true;
    case Fn::glFogfv:
        // The colour needs all four floats and has its own field; the other parameters are single
        // values, so their first float is enough.
        if (u(0) == GL_FOG_COLOR && call.floatCount == 4) {
            for (int k = 0; k < 4; ++k) {
                state.fogColor[k] = call.floats[k];
            }
        } else if (call.floatCount > 0) {
            state.fog[u(0)] = call.floats[0];
        }
        return true;
    case Fn::glTexGeni:
        state.texGen[{u(0), u(1)}] = GLint(call.Int(2));
        return true;
    case Fn::glHint:
        state.hints[u(0)] = u(1);
        return true;
    case Fn::glBindTexture:
        // A binding to another target is still reported as handled, but leaves the recorded
        // texture alone.
        if (u(0) == GL_TEXTURE_2D) {
            state.texture = u(1);
        }
        return true;
    case Fn::glListBase:
        // Kept for the next glCallLists, whose Text copies it and adds it to each offset.
        state.listBase = u(0);
        return true;
    case Fn::glViewport:
        for (int k = 0; k < 4; ++k) {
            state.viewport[k] = GLint(call.Int(k));
        }
        return true;
    default:
        return false;
    }
}

} // namespace

void Recorder::FollowState(const Call& call) {
    if (FollowVertexAttributes(call, state) || FollowSettings(call, state)) {
        return;
    }
    FollowMatrices(call);
}

// The matrix mode, the three matrices and their stacks.
void Recorder::FollowMatrices(const Call& call) {
    // The new matrix goes on the right, so the call made last acts first on a point: after a
    // translation by 10 and a scaling by 2, x = 3 becomes 3 * 2 + 10 = 16.
    const auto times = [&](const Matrix& m) { Current() = Multiply(Current(), m); };
    // Follows the same choice by mode as Current. The two have to agree, or a pop would put one
    // kind of matrix back into another.
    std::vector<Matrix>* stack = state.matrixMode == GL_PROJECTION ? &projectionStack
                                 : state.matrixMode == GL_TEXTURE  ? &textureStack
                                                                   : &modelviewStack;
    switch (call.fn) {
    case Fn::glMatrixMode:
        state.matrixMode = EnumArg(call, 0);
        break;
    case Fn::glLoadIdentity:
        Current() = Matrix{};
        break;
    case Fn::glPushMatrix:
        // Pushes a copy; the current matrix stays as it is, to be built upon until the matching
        // pop.
        stack->push_back(Current());
        break;
    case Fn::glPopMatrix:
        // Popping an empty stack changes nothing, as in OpenGL, where an underflow leaves the
        // matrix alone. It also keeps back() from being called on an empty vector, which is
        // undefined.
        if (!stack->empty()) {
            Current() = stack->back();
            stack->pop_back();
        }
        break;
    case Fn::glTranslatef:
    case Fn::glTranslated:
        times(Translation(call.Real(0), call.Real(1), call.Real(2)));
        break;
    case Fn::glRotatef:
    case Fn::glRotated:
        // The angle comes first, in degrees, then the axis, which Rotation scales to unit length
        // itself.
        times(Rotation(call.Real(0), call.Real(1), call.Real(2), call.Real(3)));
        break;
    case Fn::glScalef:
        times(Scaling(call.Real(0), call.Real(1), call.Real(2)));
        break;
    case Fn::glOrtho:
        times(OrthoMatrix(call.Real(0), call.Real(1), call.Real(2), call.Real(3), call.Real(4),
                          call.Real(5)));
        break;
    case Fn::gluPerspective:
        times(PerspectiveMatrix(call.Real(0), call.Real(1), call.Real(2), call.Real(3)));
        break;
    case Fn::gluLookAt: {
        // The nine arguments come as three points of three: eye, centre, then the up direction.
        const double eye[3] = {call.Real(0), call.Real(1), call.Real(2)};
        const double centre[3] = {call.Real(3), call.Real(4), call.Real(5)};
        const double up[3] = {call.Real(6), call.Real(7), call.Real(8)};
        times(LookAtMatrix(eye, centre, up));
        break;
    }
    // Ends the chain: a call that none of the groups knows, such as glClear, is logged but leaves
    // the state untouched.
    default:
        break;
    }
}

} // namespace gl
