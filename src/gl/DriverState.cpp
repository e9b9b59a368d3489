/*
 * Copies the fixed-function state of the current GL context into a DriverState and sets it again
 * from there. Both directions walk the same constant tables, so a value's place in a saved list is
 * its only link to the GL name it belongs to. Reading takes the matrix stacks apart and rebuilds
 * them, so it touches the context for a while but leaves the same values behind. Textures and
 * display lists are kept by name or base number alone, not by content. Both functions need a
 * current context and must run outside glBegin and glEnd, where glGet calls are errors.
 */
#include "gl/DriverState.h"

#ifndef __EMSCRIPTEN__

#include <cstddef>

namespace gl {
namespace {

// DriverState::enabled holds one flag per row in this order. Reordering the rows would make a
// state that was saved earlier switch the wrong capabilities.
constexpr GLenum kCapabilities[] = {
    GL_ALPHA_TEST,    GL_BLEND,         GL_COLOR_MATERIAL, GL_CULL_FACE,    GL_DEPTH_TEST,
    GL_DITHER,        GL_FOG,           GL_LIGHTING,       GL_LIGHT0,       GL_LIGHT1,
    GL_LIGHT2,        GL_LIGHT3,        GL_LIGHT4,         GL_LIGHT5,       GL_LIGHT6,
    GL_LIGHT7,        GL_LINE_SMOOTH,   GL_NORMALIZE,      GL_POINT_SMOOTH, GL_POLYGON_SMOOTH,
    GL_SCISSOR_TEST,  GL_STENCIL_TEST,  GL_TEXTURE_1D,     GL_TEXTURE_2D,   GL_TEXTURE_GEN_S,
    GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q,
};

// Each hint's name serves both as the target of glHint and as the query for its present mode;
// DriverState::hints follows this order.
constexpr GLenum kHints[] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT,
                             GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT};

// The three names GL uses for one matrix stack: the mode that selects it, the query for its top
// matrix and the query for its depth.
struct Stack {
    GLenum mode;
    GLenum matrix;
    GLenum depth;
};
constexpr Stack kStacks[3] = {
    {GL_MODELVIEW, GL_MODELVIEW_MATRIX, GL_MODELVIEW_STACK_DEPTH},
    {GL_PROJECTION, GL_PROJECTION_MATRIX, GL_PROJECTION_STACK_DEPTH},
    {GL_TEXTURE, GL_TEXTURE_MATRIX, GL_TEXTURE_STACK_DEPTH},
};

// The faces are kept apart because glGetMaterial takes one face at a time and the two may differ.
constexpr GLenum kFaces[DriverState::kFaces] = {GL_FRONT, GL_BACK};

// Each parameter of a light and of a material with where it is kept: read back
// and set again through the same rows.
struct Field {
    GLenum pname;
    // In bytes from the start of the record, which is why At steps through a char pointer.
    std::size_t offset;
};
// The three attenuation factors share one array, in the order constant, linear, quadratic: 0, 4
// and 8 bytes past its start.
constexpr Field kLightFields[] = {
    {GL_AMBIENT, offsetof(DriverState::Light, ambient)},
    {GL_DIFFUSE, offsetof(DriverState::Light, diffuse)},
    {GL_SPECULAR, offsetof(DriverState::Light, specular)},
    {GL_POSITION, offsetof(DriverState::Light, position)},
    {GL_SPOT_DIRECTION, offsetof(DriverState::Light, spotDirection)},
    {GL_SPOT_EXPONENT, offsetof(DriverState::Light, spotExponent)},
    {GL_SPOT_CUTOFF, offsetof(DriverState::Light, spotCutoff)},
    {GL_CONSTANT_ATTENUATION, offsetof(DriverState::Light, attenuation)},
    {GL_LINEAR_ATTENUATION, offsetof(DriverState::Light, attenuation) + sizeof(GLfloat)},
    {GL_QUADRATIC_ATTENUATION, offsetof(DriverState::Light, attenuation) + 2 * sizeof(GLfloat)},
};
constexpr Field kMaterialFields[] = {
    {GL_AMBIENT, offsetof(DriverState::Material, ambient)},
    {GL_DIFFUSE, offsetof(DriverState::Material, diffuse)},
    {GL_SPECULAR, offsetof(DriverState::Material, specular)},
    {GL_EMISSION, offsetof(DriverState::Material, emission)},
    {GL_SHININESS, offsetof(DriverState::Material, shininess)},
};

// Points at the first float of a field. How many floats are read or written from there, one, three
// or four, is decided by GL from the field's pname.
template <class Record> GLfloat* At(Record& record, const Field& field) {
    return reinterpret_cast<GLfloat*>(reinterpret_cast<char*>(&record) + field.offset);
}
template <class Record> const GLfloat* At(const Record& record, const Field& field) {
    return reinterpret_cast<const GLfloat*>(reinterpret_cast<const char*>(&record) + field.offset);
}

// The entries under the top are reached by popping; the stack is built again
// from the values read, which are the values it held.
void ReadStack(const Stack& stack, std::vector<DriverState::Matrix>* entries) {
    // The depth counts the top matrix, so a stack with nothing pushed reports 1. Starting from 1
    // and clamping to it keeps entries from being empty, which the index depth - 1 below relies
    // on.
    GLint depth = 1;
    glGetIntegerv(stack.depth, &depth);
    depth = depth < 1 ? 1 : depth;
    entries->assign(std::size_t(depth), DriverState::Matrix{});
    glGetFloatv(stack.matrix, (*entries)[std::size_t(depth - 1)].m);
    if (depth == 1) {
        // A single matrix has been read without popping, so the matrix mode is not touched in this
        // case.
        return;
    }
    glMatrixMode(stack.mode);
    // With a depth of 3, the top is already in entry 2; two pops bring up entries 1 and 0. One pop
    // more would underflow the stack.
    for (GLint k = depth - 2; k >= 0; --k) {
        glPopMatrix();
        glGetFloatv(stack.matrix, (*entries)[std::size_t(k)].m);
    }
    // Entry 0 is still in place at the bottom, so pushing and loading starts at entry 1.
    for (GLint k = 1; k < depth; ++k) {
        glPushMatrix();
        glLoadMatrixf((*entries)[std::size_t(k)].m);
    }
}

// Replaces the whole stack, whatever its depth was: it is popped down to its last matrix, which GL
// does not let go, and entry 0 is loaded over that one. Each further entry is pushed first, so the
// depth ends at the number of entries.
void SetStack(const Stack& stack, const std::vector<DriverState::Matrix>& entries) {
    glMatrixMode(stack.mode);
    GLint depth = 1;
    glGetIntegerv(stack.depth, &depth);
    for (; depth > 1; --depth) {
        glPopMatrix();
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k > 0) {
            glPushMatrix();
        }
        glLoadMatrixf(entries[k].m);
    }
}

} // namespace

// The lists are cleared before they are filled, so the same DriverState can be read into again.
void ReadDriverState(DriverState* s) {
    s->enabled.clear();
    for (GLenum cap : kCapabilities) {
        s->enabled.push_back(glIsEnabled(cap));
    }
    glGetIntegerv(GL_BLEND_SRC, &s->blendSource);
    glGetIntegerv(GL_BLEND_DST, &s->blendDestination);
    glGetIntegerv(GL_SHADE_MODEL, &s->shadeModel);
    glGetIntegerv(GL_DEPTH_FUNC, &s->depthFunc);
    glGetIntegerv(GL_CULL_FACE_MODE, &s->cullFace);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s->depthMask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s->clearColor);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &s->clearDepth);
    s->hints.clear();
    for (GLenum hint : kHints) {
        GLint mode = GL_DONT_CARE;
        glGetIntegerv(hint, &mode);
        s->hints.push_back(mode);
    }
    glGetIntegerv(GL_FOG_MODE, &s->fogMode);
    glGetFloatv(GL_FOG_DENSITY, &s->fogDensity);
    glGetFloatv(GL_FOG_START, &s->fogStart);
    glGetFloatv(GL_FOG_END, &s->fogEnd);
    glGetFloatv(GL_FOG_COLOR, s->fogColor);
    for (int k = 0; k < DriverState::kLights; ++k) {
        for (const Field& field : kLightFields) {
            // GL hands back the position and spot direction in eye space, as they were after the
            // modelview matrix of the glLight call.
            glGetLightfv(GLenum(GL_LIGHT0 + k), field.pname, At(s->lights[k], field));
        }
    }
    for (int f = 0; f < DriverState::kFaces; ++f) {
        for (const Field& field : kMaterialFields) {
            glGetMaterialfv(kFaces[f], field.pname, At(s->materials[f], field));
        }
    }
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &s->texGenMode[0]);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &s->texGenMode[1]);
    glGetIntegerv(GL_VIEWPORT, s->viewport);
    glGetIntegerv(GL_SCISSOR_BOX, s->scissorBox);
    // Must be read before the stacks, since ReadStack changes the mode for a stack deeper than 1;
    // it is put back after the loop.
    glGetIntegerv(GL_MATRIX_MODE, &s->matrixMode);
    for (int k = 0; k < 3; ++k) {
        ReadStack(kStacks[k], &s->stacks[k]);
    }
    glMatrixMode(GLenum(s->matrixMode));
    glGetIntegerv(GL_LIST_BASE, &s->listBase);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s->boundTexture);
    glGetIntegerv(GL_PACK_ALIGNMENT, &s->packAlignment);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &s->unpackAlignment);
    glGetFloatv(GL_CURRENT_COLOR, s->color);
    glGetFloatv(GL_CURRENT_NORMAL, s->normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s->texCoord);
}

// Most of the order here is free, but the lights must come before the stacks, and the stacks
// before the matrix mode and the empty block.
void SetDriverState(const DriverState& s) {
    // Bounded by both lengths, so a state whose list is empty or short leaves the remaining
    // capabilities as they are.
    for (std::size_t k = 0; k < std::size(kCapabilities) && k < s.enabled.size(); ++k) {
        if (s.enabled[k]) {
            glEnable(kCapabilities[k]);
        } else {
            glDisable(kCapabilities[k]);
        }
    }
    glBlendFunc(GLenum(s.blendSource), GLenum(s.blendDestination));
    glShadeModel(GLenum(s.shadeModel));
    glDepthFunc(GLenum(s.depthFunc));
    glCullFace(GLenum(s.cullFace));
    glDepthMask(s.depthMask);
    glClearColor(s.clearColor[0], s.clearColor[1], s.clearColor[2], s.clearColor[3]);
    glClearDepth(s.clearDepth);
    for (std::size_t k = 0; k < std::size(kHints) && k < s.hints.size(); ++k) {
        glHint(kHints[k], GLenum(s.hints[k]));
    }
    glFogi(GL_FOG_MODE, s.fogMode);
    glFogf(GL_FOG_DENSITY, s.fogDensity);
    glFogf(GL_FOG_START, s.fogStart);
    glFogf(GL_FOG_END, s.fogEnd);
    glFogfv(GL_FOG_COLOR, s.fogColor);
    // Positions and directions are in eye space already.
    glMatrixMode(GL_MODELVIEW);
    // glLight multiplies positions and directions by the current modelview matrix, so any other
    // matrix here would transform them a second time. The identity overwrites the top of the
    // stack, which SetStack replaces further down.
    glLoadIdentity();
    for (int k = 0; k < DriverState::kLights; ++k) {
        for (const Field& field : kLightFields) {
            glLightfv(GLenum(GL_LIGHT0 + k), field.pname, At(s.lights[k], field));
        }
    }
    for (int f = 0; f < DriverState::kFaces; ++f) {
        for (const Field& field : kMaterialFields) {
            glMaterialfv(kFaces[f], field.pname, At(s.materials[f], field));
        }
    }
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, s.texGenMode[0]);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, s.texGenMode[1]);
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
    for (int k = 0; k < 3; ++k) {
        SetStack(kStacks[k], s.stacks[k]);
    }
    // SetStack leaves the mode at the last stack it handled, the texture one, so the saved mode
    // can only be set after the loop.
    glMatrixMode(GLenum(s.matrixMode));
    // The driver keeps, with each matrix, what kinds of transformation made it,
    // and chooses how to invert it (for normals) from those; a loaded matrix
    // counts as a general one until the driver next looks at its values, and a
    // glLoadIdentity before that would keep the general kind for good. An empty
    // block makes it look now, so the kinds come from the values, as the ones
    // the show's own calls leave do.
    glBegin(GL_POINTS);
    glEnd();
    glListBase(GLuint(s.listBase));
    glBindTexture(GL_TEXTURE_2D, GLuint(s.boundTexture));
    glPixelStorei(GL_PACK_ALIGNMENT, s.packAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, s.unpackAlignment);
    glColor4fv(s.color);
    glNormal3fv(s.normal);
    glTexCoord4fv(s.texCoord);
}

} // namespace gl

#endif
