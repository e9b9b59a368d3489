#include "gl/es2/Es2Pipeline.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gl/es2/Es2Enums.h"

namespace es2 {

using namespace enums;

namespace {

constexpr std::size_t kStackDepth = 32;

void Copy4(float* to, const float* from) {
    std::memcpy(to, from, 4 * sizeof(float));
}

void Set4(float* to, float a, float b, float c, float d) {
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

unsigned Compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

struct Pipeline::Locations {
    GLint projection, lighting, sceneColor, shininess, lightCount;
    GLint lightPosition, lightAmbient, lightDiffuse, lightSpecular, lightSpot, lightAttenuation;
    GLint sphereMap, texture, texturing, fogMode, fog, fogColor;
};

enum Attribute : GLuint { kPositionAt, kNormalAt, kColorAt, kTexCoordAt, kLitPositionAt };

Pipeline::Pipeline()
    : modelview_{Matrix::Identity()}, projection_{Matrix::Identity()}, matrixMode_(kModelview) {
    std::memcpy(state_.projection, projection_.back().m, sizeof state_.projection);
    for (int i = 0; i < kMaxLights; ++i) {
        Light& light = state_.lights[i];
        Set4(light.ambient, 0, 0, 0, 1);
        const float on = i == 0 ? 1.0f : 0.0f;
        Set4(light.diffuse, on, on, on, 1);
        Set4(light.specular, on, on, on, 1);
        Set4(light.position, 0, 0, 1, 0);
        Set4(light.spotDirection, 0, 0, -1, 0);
        light.spotCutoff = 180.0f;
        light.attenuation[0] = 1.0f;
    }
    Material& material = state_.material;
    Set4(material.ambient, 0.2f, 0.2f, 0.2f, 1);
    Set4(material.diffuse, 0.8f, 0.8f, 0.8f, 1);
    Set4(material.specular, 0, 0, 0, 1);
    Set4(material.emission, 0, 0, 0, 1);
    Set4(state_.sceneAmbient, 0.2f, 0.2f, 0.2f, 1);
    state_.fogMode = std::int32_t(kExp);
    state_.fogDensity = 1.0f;
    state_.fogEnd = 1.0f;
    state_.sphereS = state_.sphereT = 0; // eye-linear by default, which is not offered
    state_.blendSource = GL_ONE;
    state_.blendDestination = GL_ZERO;
    state_.depthFunc = GL_LESS;
    state_.cullMode = GL_BACK;
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, box);
    std::copy(box, box + 4, state_.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    std::copy(box, box + 4, state_.scissorBox);
    BuildProgram();
}

Pipeline::~Pipeline() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
}

void Pipeline::BuildProgram() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShaderSource, &error_);
    if (vertex == 0) {
        return;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShaderSource, &error_);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPositionAt, "a_position");
    glBindAttribLocation(program, kNormalAt, "a_normal");
    glBindAttribLocation(program, kColorAt, "a_color");
    glBindAttribLocation(program, kTexCoordAt, "a_texCoord");
    glBindAttribLocation(program, kLitPositionAt, "a_litPosition");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error_ = std::string("link: ") + log;
        glDeleteProgram(program);
        return;
    }
    program_ = program;
    at_ = std::make_unique<Locations>();
    Locations& at = *at_;
    const auto find = [program](const char* name) { return glGetUniformLocation(program, name); };
    at.projection = find("u_projection");
    at.lighting = find("u_lighting");
    at.sceneColor = find("u_sceneColor");
    at.shininess = find("u_shininess");
    at.lightCount = find("u_lightCount");
    at.lightPosition = find("u_lightPosition");
    at.lightAmbient = find("u_lightAmbient");
    at.lightDiffuse = find("u_lightDiffuse");
    at.lightSpecular = find("u_lightSpecular");
    at.lightSpot = find("u_lightSpot");
    at.lightAttenuation = find("u_lightAttenuation");
    at.sphereMap = find("u_sphereMap");
    at.texture = find("u_texture");
    at.texturing = find("u_texturing");
    at.fogMode = find("u_fogMode");
    at.fog = find("u_fog");
    at.fogColor = find("u_fogColor");
    glUseProgram(program_);
    glUniform1i(at.texture, 0);
    glGenBuffers(1, &vertexBuffer_);
}

// ---- capabilities and fixed state ---------------------------------------------------------

namespace {

std::uint32_t* Capability(Enum cap, auto& state) {
    switch (cap) {
    case kLighting:
        return &state.lighting;
    case kFog:
        return &state.fog;
    case kTexture2d:
        return &state.texture2d;
    case kTextureGenS:
        return &state.texGenS;
    case kTextureGenT:
        return &state.texGenT;
    case GL_BLEND:
        return &state.blend;
    case GL_DEPTH_TEST:
        return &state.depthTest;
    case GL_CULL_FACE:
        return &state.cull;
    case GL_SCISSOR_TEST:
        return &state.scissor;
    default:
        if (cap >= kLight0 && cap < kLight0 + kMaxLights) {
            return &state.lights[cap - kLight0].enabled;
        }
        return nullptr;
    }
}

} // namespace

void Pipeline::Enable(Enum cap) {
    if (Recording()) {
        Record({ListCommand::kEnable, {}, cap});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (std::uint32_t* flag = Capability(cap, state_)) {
        *flag = 1;
    }
}

void Pipeline::Disable(Enum cap) {
    if (Recording()) {
        Record({ListCommand::kDisable, {}, cap});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (std::uint32_t* flag = Capability(cap, state_)) {
        *flag = 0;
    }
}

bool Pipeline::IsEnabled(Enum cap) const {
    DrawState copy = state_;
    const std::uint32_t* flag = Capability(cap, copy);
    return flag != nullptr && *flag != 0;
}

void Pipeline::BlendFunc(Enum source, Enum destination) {
    state_.blendSource = source;
    state_.blendDestination = destination;
}

void Pipeline::DepthFunc(Enum func) {
    state_.depthFunc = func;
}

void Pipeline::CullFace(Enum mode) {
    state_.cullMode = mode;
}

void Pipeline::ShadeModel(Enum mode) {
    flat_ = mode == kFlat;
}

void Pipeline::Hint(Enum, Enum) {
    // Fog and perspective are per fragment here whatever the hint; lines are not
    // smoothed.
}

void Pipeline::Viewport(int x, int y, int width, int height) {
    if (width < 0 || height < 0) {
        return; // GL_INVALID_VALUE: the viewport stays
    }
    const std::int32_t box[4] = {x, y, width, height};
    std::copy(box, box + 4, state_.viewport);
}

void Pipeline::Scissor(int x, int y, int width, int height) {
    if (width < 0 || height < 0) {
        return;
    }
    const std::int32_t box[4] = {x, y, width, height};
    std::copy(box, box + 4, state_.scissorBox);
}

void Pipeline::ClearColor(float red, float green, float blue, float alpha) {
    Set4(clearColor_, std::clamp(red, 0.0f, 1.0f), std::clamp(green, 0.0f, 1.0f),
         std::clamp(blue, 0.0f, 1.0f), std::clamp(alpha, 0.0f, 1.0f));
}

void Pipeline::ClearDepth(double depth) {
    clearDepth_ = float(std::clamp(depth, 0.0, 1.0));
}

void Pipeline::Clear(unsigned mask) {
    Flush();
    ApplyFixedState(state_);
    glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
    glClearDepthf(clearDepth_);
    glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void Pipeline::GetIntegerv(Enum name, int* values) {
    if (name == kMaxLightsName) {
        *values = kMaxLights;
        return;
    }
    glGetIntegerv(name, values);
}

void Pipeline::Finish() {
    Flush();
    glFinish();
}

void Pipeline::PixelStorei(Enum name, int value) {
    if (name == GL_PACK_ALIGNMENT || name == GL_UNPACK_ALIGNMENT) {
        Flush();
        glPixelStorei(name, value);
    }
}

void Pipeline::ReadBuffer(Enum) {
    // GLES 2 reads the one colour buffer it draws to.
}

void Pipeline::ReadPixels(int x, int y, int width, int height, Enum format, Enum type,
                          void* pixels) {
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGBA && format != kBgra) || width <= 0 ||
        height <= 0) {
        return;
    }
    Flush();
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4); // 4-byte pixels: rows are packed either way
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (format == kBgra) {
        auto* bytes = static_cast<unsigned char*>(pixels);
        const std::size_t count = std::size_t(width) * std::size_t(height);
        for (std::size_t i = 0; i < count; ++i) {
            std::swap(bytes[i * 4], bytes[i * 4 + 2]);
        }
    }
}

// ---- immediate mode ---------------------------------------------------------------------

void Pipeline::Begin(Enum mode) {
    if (Recording()) {
        Record({ListCommand::kBegin, {}, mode});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (inBegin_) {
        return;
    }
    inBegin_ = true;
    primitive_ = mode;
    gathered_.clear();
}

void Pipeline::End() {
    if (Recording()) {
        Record({ListCommand::kEnd, {}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (!inBegin_) {
        return;
    }
    inBegin_ = false;
    AddPrimitive();
    gathered_.clear();
}

void Pipeline::Vertex3f(float x, float y, float z) {
    if (Recording()) {
        Record({ListCommand::kVertex, {x, y, z, 0}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    if (!inBegin_) {
        return;
    }
    if (normalMatrixStale_) {
        normalMatrix_ = NormalMatrixOf(modelview_.back());
        normalMatrixStale_ = false;
    }
    GpuVertex v;
    const float object[4] = {x, y, z, 1.0f};
    float eye[4];
    TransformPoint(modelview_.back(), object, eye);
    std::copy(eye, eye + 3, v.position);
    std::copy(eye, eye + 3, v.litPosition);
    TransformNormal(normalMatrix_, normal_, v.normal);
    Copy4(v.color, color_);
    v.texCoord[0] = texCoord_[0];
    v.texCoord[1] = texCoord_[1];
    gathered_.push_back(v);
}

void Pipeline::Normal3f(float x, float y, float z) {
    if (Recording()) {
        Record({ListCommand::kNormal, {x, y, z, 0}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    normal_[0] = x;
    normal_[1] = y;
    normal_[2] = z;
}

void Pipeline::Color4f(float red, float green, float blue, float alpha) {
    if (Recording()) {
        Record({ListCommand::kColor, {red, green, blue, alpha}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    Set4(color_, red, green, blue, alpha);
}

void Pipeline::TexCoord2f(float s, float t) {
    if (Recording()) {
        Record({ListCommand::kTexCoord, {s, t, 0, 0}, 0});
        if (!compileAndExecute_) {
            return;
        }
    }
    texCoord_[0] = s;
    texCoord_[1] = t;
}

// Quads and strips become triangles as the driver splits them (a quad along its
// 0-2 diagonal, a strip's quad between its first and last vertex), so that
// colours and coordinates interpolate across the same halves.
void Pipeline::AddPrimitive() {
    const std::size_t n = gathered_.size();
    switch (primitive_) {
    case GL_TRIANGLES:
        for (std::size_t i = 0; i + 2 < n; i += 3) {
            EmitTriangle(i, i + 1, i + 2, i + 2);
        }
        break;
    case kQuads:
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            EmitTriangle(i, i + 1, i + 2, i + 3);
            EmitTriangle(i, i + 2, i + 3, i + 3);
        }
        break;
    case kQuadStrip:
        for (std::size_t i = 0; i + 3 < n; i += 2) {
            EmitTriangle(i + 2, i, i + 3, i + 3);
            EmitTriangle(i, i + 1, i + 3, i + 3);
        }
        break;
    case GL_TRIANGLE_STRIP:
        for (std::size_t i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0) {
                EmitTriangle(i, i + 1, i + 2, i + 2);
            } else {
                EmitTriangle(i + 1, i, i + 2, i + 2);
            }
        }
        break;
    case GL_TRIANGLE_FAN:
        for (std::size_t i = 1; i + 1 < n; ++i) {
            EmitTriangle(0, i, i + 1, i + 1);
        }
        break;
    case kPolygon:
        for (std::size_t i = 1; i + 1 < n; ++i) {
            EmitTriangle(0, i, i + 1, 0);
        }
        break;
    case GL_LINES:
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            EmitLine(i, i + 1);
        }
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (std::size_t i = 0; i + 1 < n; ++i) {
            EmitLine(i, i + 1);
        }
        if (primitive_ == GL_LINE_LOOP && n > 2) {
            EmitLine(n - 1, 0);
        }
        break;
    default:
        break; // points are not drawn
    }
}

void Pipeline::QueueFor(Enum primitive) {
    if (!batch_.empty() &&
        (primitive != batchPrimitive_ || std::memcmp(&state_, &batchState_, sizeof state_) != 0)) {
        Flush();
    }
    if (batch_.empty()) {
        std::memcpy(&batchState_, &state_, sizeof state_);
        batchPrimitive_ = primitive;
    }
}

void Pipeline::EmitTriangle(std::size_t a, std::size_t b, std::size_t c, std::size_t provoking) {
    QueueFor(GL_TRIANGLES);
    for (std::size_t i : {a, b, c}) {
        GpuVertex v = gathered_[i];
        if (flat_) {
            const GpuVertex& p = gathered_[provoking];
            std::copy(p.normal, p.normal + 3, v.normal);
            Copy4(v.color, p.color);
            std::copy(p.position, p.position + 3, v.litPosition);
        }
        batch_.push_back(v);
    }
}

void Pipeline::EmitLine(std::size_t a, std::size_t b) {
    QueueFor(GL_LINES);
    for (std::size_t i : {a, b}) {
        GpuVertex v = gathered_[i];
        if (flat_) {
            const GpuVertex& p = gathered_[b];
            std::copy(p.normal, p.normal + 3, v.normal);
            Copy4(v.color, p.color);
            std::copy(p.position, p.position + 3, v.litPosition);
        }
        batch_.push_back(v);
    }
}

// ---- drawing ----------------------------------------------------------------------------

void Pipeline::ApplyFixedState(const DrawState& s) {
    const DrawState& a = applied_;
    const bool known = appliedKnown_;
    const auto toggle = [](GLenum cap, std::uint32_t on) {
        if (on != 0) {
            glEnable(cap);
        } else {
            glDisable(cap);
        }
    };
    if (!known || s.blend != a.blend) {
        toggle(GL_BLEND, s.blend);
    }
    if (!known || s.blendSource != a.blendSource || s.blendDestination != a.blendDestination) {
        glBlendFunc(s.blendSource, s.blendDestination);
    }
    if (!known || s.depthTest != a.depthTest) {
        toggle(GL_DEPTH_TEST, s.depthTest);
    }
    if (!known || s.depthFunc != a.depthFunc) {
        glDepthFunc(s.depthFunc);
    }
    if (!known || s.cull != a.cull) {
        toggle(GL_CULL_FACE, s.cull);
    }
    if (!known || s.cullMode != a.cullMode) {
        glCullFace(s.cullMode);
    }
    if (!known || s.scissor != a.scissor) {
        toggle(GL_SCISSOR_TEST, s.scissor);
    }
    if (!known || std::memcmp(s.scissorBox, a.scissorBox, sizeof s.scissorBox) != 0) {
        glScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
    }
    if (!known || std::memcmp(s.viewport, a.viewport, sizeof s.viewport) != 0) {
        glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    }
    std::memcpy(&applied_, &s, sizeof s);
    appliedKnown_ = true;
}

void Pipeline::UploadUniforms(const DrawState& s) {
    const Locations& at = *at_;
    glUniformMatrix4fv(at.projection, 1, GL_FALSE, s.projection);
    glUniform1i(at.lighting, s.lighting != 0 ? 1 : 0);
    if (s.lighting != 0) {
        const Material& m = s.material;
        float scene[4];
        for (int k = 0; k < 3; ++k) {
            scene[k] = m.emission[k] + s.sceneAmbient[k] * m.ambient[k];
        }
        scene[3] = m.diffuse[3];
        glUniform4fv(at.sceneColor, 1, scene);
        glUniform1f(at.shininess, m.shininess);
        float position[kMaxLights][4], spot[kMaxLights][4], attenuation[kMaxLights][4];
        float ambient[kMaxLights][3], diffuse[kMaxLights][3], specular[kMaxLights][3];
        int count = 0;
        for (const Light& light : s.lights) {
            if (light.enabled == 0) {
                continue;
            }
            float* p = position[count];
            Copy4(p, light.position);
            if (p[3] == 0.0f) {
                const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (length > 0.0f) {
                    p[0] /= length;
                    p[1] /= length;
                    p[2] /= length;
                }
            }
            float* d = spot[count];
            const float* sd = light.spotDirection;
            const float length = std::sqrt(sd[0] * sd[0] + sd[1] * sd[1] + sd[2] * sd[2]);
            for (int k = 0; k < 3; ++k) {
                d[k] = length > 0.0f ? sd[k] / length : 0.0f;
            }
            d[3] = light.spotCutoff == 180.0f
                       ? -2.0f
                       : float(std::cos(double(light.spotCutoff) * 3.14159265358979323846 / 180.0));
            float* k = attenuation[count];
            Set4(k, light.attenuation[0], light.attenuation[1], light.attenuation[2],
                 light.spotExponent);
            for (int c = 0; c < 3; ++c) {
                ambient[count][c] = light.ambient[c] * m.ambient[c];
                diffuse[count][c] = light.diffuse[c] * m.diffuse[c];
                specular[count][c] = light.specular[c] * m.specular[c];
            }
            ++count;
        }
        glUniform1i(at.lightCount, count);
        if (count > 0) {
            glUniform4fv(at.lightPosition, count, &position[0][0]);
            glUniform4fv(at.lightSpot, count, &spot[0][0]);
            glUniform4fv(at.lightAttenuation, count, &attenuation[0][0]);
            glUniform3fv(at.lightAmbient, count, &ambient[0][0]);
            glUniform3fv(at.lightDiffuse, count, &diffuse[0][0]);
            glUniform3fv(at.lightSpecular, count, &specular[0][0]);
        }
    }
    const float sphere[2] = {s.texGenS != 0 && s.sphereS != 0 ? 1.0f : 0.0f,
                             s.texGenT != 0 && s.sphereT != 0 ? 1.0f : 0.0f};
    glUniform2fv(at.sphereMap, 1, sphere);
    const bool texturing = s.texture2d != 0 && TextureComplete(s.boundTexture);
    glUniform1i(at.texturing, texturing ? 1 : 0);
    int fogMode = 0;
    if (s.fog != 0) {
        fogMode = Enum(s.fogMode) == kLinear ? 1 : Enum(s.fogMode) == kExp ? 2 : 3;
    }
    glUniform1i(at.fogMode, fogMode);
    const float fog[3] = {s.fogDensity, s.fogStart, s.fogEnd};
    glUniform3fv(at.fog, 1, fog);
    glUniform3fv(at.fogColor, 1, s.fogColor);
}

void Pipeline::Flush() {
    if (batch_.empty() || program_ == 0) {
        batch_.clear();
        return;
    }
    glUseProgram(program_);
    ApplyFixedState(batchState_);
    UploadUniforms(batchState_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchState_.boundTexture);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(GpuVertex)), batch_.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = sizeof(GpuVertex);
    const auto attribute = [stride](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(kPositionAt, 3, offsetof(GpuVertex, position));
    attribute(kNormalAt, 3, offsetof(GpuVertex, normal));
    attribute(kColorAt, 4, offsetof(GpuVertex, color));
    attribute(kTexCoordAt, 2, offsetof(GpuVertex, texCoord));
    attribute(kLitPositionAt, 3, offsetof(GpuVertex, litPosition));
    glDrawArrays(batchPrimitive_, 0, GLsizei(batch_.size()));
    ++drawCalls_;
    batch_.clear();
    glBindTexture(GL_TEXTURE_2D, state_.boundTexture);
}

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
