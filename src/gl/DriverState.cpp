#include "gl/DriverState.h"

#ifndef __EMSCRIPTEN__

namespace gl {
namespace {

constexpr GLenum kCapabilities[] = {
    GL_ALPHA_TEST,    GL_BLEND,         GL_COLOR_MATERIAL, GL_CULL_FACE,    GL_DEPTH_TEST,
    GL_DITHER,        GL_FOG,           GL_LIGHTING,       GL_LIGHT0,       GL_LIGHT1,
    GL_LIGHT2,        GL_LIGHT3,        GL_LIGHT4,         GL_LIGHT5,       GL_LIGHT6,
    GL_LIGHT7,        GL_LINE_SMOOTH,   GL_NORMALIZE,      GL_POINT_SMOOTH, GL_POLYGON_SMOOTH,
    GL_SCISSOR_TEST,  GL_STENCIL_TEST,  GL_TEXTURE_1D,     GL_TEXTURE_2D,   GL_TEXTURE_GEN_S,
    GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q,
};

constexpr GLenum kHints[] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT,
                             GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT};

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

constexpr GLenum kFaces[DriverState::kFaces] = {GL_FRONT, GL_BACK};

// The entries under the top are reached by popping; the stack is built again
// from the values read, which are the values it held.
void ReadStack(const Stack& stack, std::vector<DriverState::Matrix>* entries) {
    GLint depth = 1;
    glGetIntegerv(stack.depth, &depth);
    depth = depth < 1 ? 1 : depth;
    entries->assign(std::size_t(depth), DriverState::Matrix{});
    glGetFloatv(stack.matrix, (*entries)[std::size_t(depth - 1)].m);
    if (depth == 1) {
        return;
    }
    glMatrixMode(stack.mode);
    for (GLint k = depth - 2; k >= 0; --k) {
        glPopMatrix();
        glGetFloatv(stack.matrix, (*entries)[std::size_t(k)].m);
    }
    for (GLint k = 1; k < depth; ++k) {
        glPushMatrix();
        glLoadMatrixf((*entries)[std::size_t(k)].m);
    }
}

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
        DriverState::Light& light = s->lights[k];
        const GLenum name = GLenum(GL_LIGHT0 + k);
        glGetLightfv(name, GL_AMBIENT, light.ambient);
        glGetLightfv(name, GL_DIFFUSE, light.diffuse);
        glGetLightfv(name, GL_SPECULAR, light.specular);
        glGetLightfv(name, GL_POSITION, light.position);
        glGetLightfv(name, GL_SPOT_DIRECTION, light.spotDirection);
        glGetLightfv(name, GL_SPOT_EXPONENT, &light.spotExponent);
        glGetLightfv(name, GL_SPOT_CUTOFF, &light.spotCutoff);
        glGetLightfv(name, GL_CONSTANT_ATTENUATION, &light.attenuation[0]);
        glGetLightfv(name, GL_LINEAR_ATTENUATION, &light.attenuation[1]);
        glGetLightfv(name, GL_QUADRATIC_ATTENUATION, &light.attenuation[2]);
    }
    for (int f = 0; f < DriverState::kFaces; ++f) {
        DriverState::Material& material = s->materials[f];
        glGetMaterialfv(kFaces[f], GL_AMBIENT, material.ambient);
        glGetMaterialfv(kFaces[f], GL_DIFFUSE, material.diffuse);
        glGetMaterialfv(kFaces[f], GL_SPECULAR, material.specular);
        glGetMaterialfv(kFaces[f], GL_EMISSION, material.emission);
        glGetMaterialfv(kFaces[f], GL_SHININESS, &material.shininess);
    }
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &s->texGenMode[0]);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &s->texGenMode[1]);
    glGetIntegerv(GL_VIEWPORT, s->viewport);
    glGetIntegerv(GL_SCISSOR_BOX, s->scissorBox);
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

void SetDriverState(const DriverState& s) {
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
    glLoadIdentity();
    for (int k = 0; k < DriverState::kLights; ++k) {
        const DriverState::Light& light = s.lights[k];
        const GLenum name = GLenum(GL_LIGHT0 + k);
        glLightfv(name, GL_AMBIENT, light.ambient);
        glLightfv(name, GL_DIFFUSE, light.diffuse);
        glLightfv(name, GL_SPECULAR, light.specular);
        glLightfv(name, GL_POSITION, light.position);
        glLightfv(name, GL_SPOT_DIRECTION, light.spotDirection);
        glLightf(name, GL_SPOT_EXPONENT, light.spotExponent);
        glLightf(name, GL_SPOT_CUTOFF, light.spotCutoff);
        glLightf(name, GL_CONSTANT_ATTENUATION, light.attenuation[0]);
        glLightf(name, GL_LINEAR_ATTENUATION, light.attenuation[1]);
        glLightf(name, GL_QUADRATIC_ATTENUATION, light.attenuation[2]);
    }
    for (int f = 0; f < DriverState::kFaces; ++f) {
        const DriverState::Material& material = s.materials[f];
        glMaterialfv(kFaces[f], GL_AMBIENT, material.ambient);
        glMaterialfv(kFaces[f], GL_DIFFUSE, material.diffuse);
        glMaterialfv(kFaces[f], GL_SPECULAR, material.specular);
        glMaterialfv(kFaces[f], GL_EMISSION, material.emission);
        glMaterialf(kFaces[f], GL_SHININESS, material.shininess);
    }
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, s.texGenMode[0]);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, s.texGenMode[1]);
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
    for (int k = 0; k < 3; ++k) {
        SetStack(kStacks[k], s.stacks[k]);
    }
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
