/*
 * Emulates immediate-mode GL on GLES 2 by keeping the fixed-function state itself and gathering
 * vertices into batches. Calls that can be recorded first go to the open display list and carry on
 * only when it also executes. Vertex3f moves each vertex to eye space, End splits the gathered
 * primitive into triangles or lines, and QueueFor decides whether these join the current batch or
 * force a flush. Setters only store values; Clear hands the fixed state to the context here. A GL
 * context must be current from construction on.
 */
#include "gl/es2/Es2Pipeline.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gl/es2/Es2Enums.h"
#include "gl/es2/Es2Program.h"

namespace es2 {

using namespace enums;

// The pipeline's state and the calls that change it; immediate mode and the
// primitives it gathers. Drawing is in Es2Draw.cpp, matrices in
// Es2Transforms.cpp, lights and materials in Es2Lighting.cpp, fog in Es2Fog.cpp.

Pipeline::Pipeline()
    : modelview_{Matrix::Identity()}, projection_{Matrix::Identity()}, matrixMode_(kModelview) {
    // The draw state keeps its own copy of the projection, so the comparison in QueueFor notices
    // when it changes.
    std::memcpy(state_.projection, projection_.back().m, sizeof state_.projection);
    for (int i = 0; i < kMaxLights; ++i) {
        Light& light = state_.lights[i];
        Set4(light.ambient, 0, 0, 0, 1);
        // Light 0 starts white and the others black, as GL defines it, so enabling only light 0
        // already lights a scene.
        const float on = i == 0 ? 1.0f : 0.0f;
        Set4(light.diffuse, on, on, on, 1);
        Set4(light.specular, on, on, on, 1);
        // A w of 0 makes this a direction, not a place: light arrives from +z in eye space.
        Set4(light.position, 0, 0, 1, 0);
        Set4(light.spotDirection, 0, 0, -1, 0);
        // 180 stands for no cone, so every light starts by shining in all directions.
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
    // The starting boxes are read from the context, since they depend on the surface it was made
    // with.
    glGetIntegerv(GL_VIEWPORT, box);
    std::copy(box, box + 4, state_.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    std::copy(box, box + 4, state_.scissorBox);
    glGenBuffers(1, &vertexBuffer_);
    // The program for the state a context starts in shows whether programs build here.
    ProgramFor(state_);
}

// ---- capabilities and fixed state ---------------------------------------------------------

namespace {

// Maps a capability name to its flag in the given state, so that Enable, Disable and IsEnabled
// share one table. Names without a flag give null, which the first two ignore and the last reports
// as false.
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
        // Lights are a range of names and not single cases; the bounds keep the index inside the
        // array.
        if (cap >= kLight0 && cap < kLight0 + kMaxLights) {
            return &state.lights[cap - kLight0].enabled;
        }
        return nullptr;
    }
}

} // namespace

void Pipeline::Enable(Enum cap) {
    if (Recording()) {
        // Recorded before the name is looked at, so an unknown capability is also stored and then
        // ignored at replay.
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
    // Capability returns a writable pointer, which this const method cannot take from state_, so
    // it looks in a copy.
    DrawState copy = state_;
    const std::uint32_t* flag = Capability(cap, copy);
    return flag != nullptr && *flag != 0;
}

void Pipeline::BlendFunc(Enum source, Enum destination) {
    // Stored only. A changed value makes the next primitive start a new batch, while queued ones
    // keep the state they were queued with.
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
    // Kept outside the draw state because shading is settled per vertex when a primitive is
    // emitted. Smooth and flat primitives can therefore share a batch.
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
    // Clamped in double and narrowed afterwards; 0 and 1 are exact in both types.
    clearDepth_ = float(std::clamp(depth, 0.0, 1.0));
}

void Pipeline::Clear(unsigned mask) {
    // Queued primitives were issued before the clear and must be drawn before it, or they would
    // appear on top of the cleared buffer.
    Flush();
    // glClear obeys the scissor box and test, so the current ones have to reach the context first.
    ApplyFixedState(state_);
    glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
    glClearDepthf(clearDepth_);
    // GL rejects the whole call if the mask holds an unknown bit, so desktop-only bits are
    // dropped.
    glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

// The fixed-function names are the pipeline's own state: GLES 2 (and WebGL,
// which reports each such query as an error) has none of them.
void Pipeline::GetIntegerv(Enum name, int* values) {
    if (name == kMaxLightsName) {
        *values = kMaxLights;
        return;
    }
    if (name == kListBaseName) {
        *values = static_cast<int>(listBase_);
        return;
    }
    // The boxes set last, which reach the context only when something is drawn.
    if (name == GL_VIEWPORT || name == GL_SCISSOR_BOX) {
        const std::int32_t* box = name == GL_VIEWPORT ? state_.viewport : state_.scissorBox;
        std::copy(box, box + 4, values);
        return;
    }
    glGetIntegerv(name, values);
}

void Pipeline::GetFloatv(Enum name, float* values) {
    switch (name) {
    // The clear values are answered from here, because the context learns of them only at the next
    // Clear.
    case GL_COLOR_CLEAR_VALUE:
        std::copy(clearColor_, clearColor_ + 4, values);
        return;
    case GL_DEPTH_CLEAR_VALUE:
        *values = clearDepth_;
        return;
    case kCurrentColor:
        std::copy(color_, color_ + 4, values);
        return;
    case kCurrentNormal:
        std::copy(normal_, normal_ + 3, values);
        return;
    case kCurrentTextureCoords:
        // Only s and t are kept; the other two components are the GL defaults, 0 and 1.
        Set4(values, texCoord_[0], texCoord_[1], 0.0f, 1.0f);
        return;
    default:
        glGetFloatv(name, values);
    }
}

const unsigned char* Pipeline::GetString(Enum name) const {
    return glGetString(name);
}

void Pipeline::Finish() {
    // Vertices still in the batch have not been given to GL, so glFinish alone would not wait for
    // them.
    Flush();
    glFinish();
}

void Pipeline::PixelStorei(Enum name, int value) {
    // GLES 2 knows just these two names; desktop ones such as the row length are ignored.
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
    // Anything but 8-bit RGBA or BGRA with a positive size returns at once and leaves the buffer
    // untouched.
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGBA && format != kBgra) || width <= 0 ||
        height <= 0) {
        return;
    }
    // What has been queued must be in the framebuffer before it is read.
    Flush();
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // The swap below needs rows without gaps. An alignment of 8 would pad a row of 3 pixels from
    // 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4); // 4-byte pixels: rows are packed either way
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (format == kBgra) {
        auto* bytes = static_cast<unsigned char*>(pixels);
        // Widened before multiplying, so a large area does not overflow int.
        const std::size_t count = std::size_t(width) * std::size_t(height);
        for (std::size_t i = 0; i < count; ++i) {
            // The read is made as RGBA, which GLES 2 always supports, and red and blue then change
            // places within each pixel.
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
    // A second Begin before End is ignored, so the first mode and its vertices stay.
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
    // Must run before the clear below, as it reads the gathered vertices. Shading mode and draw
    // state are the ones in force at this moment, not at Begin.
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
    // A vertex outside Begin and End belongs to no primitive and is dropped.
    if (!inBegin_) {
        return;
    }
    // Inverting a matrix for every vertex would be wasteful, so it is done only for the first
    // vertex after the modelview has changed.
    if (normalMatrixStale_) {
        normalMatrix_ = NormalMatrixOf(modelview_.back());
        normalMatrixStale_ = false;
    }
    GpuVertex v;
    const float object[4] = {x, y, z, 1.0f};
    float eye[4];
    // Transforming here, and not in the shader, lets primitives drawn under different modelview
    // matrices share one batch.
    TransformPoint(modelview_.back(), object, eye);
    std::copy(eye, eye + 3, v.position);
    // The position used for lighting starts equal to the drawn one; only flat shading makes them
    // differ.
    std::copy(eye, eye + 3, v.litPosition);
    TransformNormal(normalMatrix_, normal_, v.normal);
    // Current normal, colour and texture coordinates are copied into the vertex, so later changes
    // affect later vertices only.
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
    // Kept as given, without clamping to 0 to 1.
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
    // The loops below write i + 2 < n and not i < n - 2, which would wrap round for an empty
    // primitive. Vertices that do not complete a shape are left out: 7 vertices as quads give one
    // quad.
    const std::size_t n = gathered_.size();
    switch (primitive_) {
    case GL_TRIANGLES:
        for (std::size_t i = 0; i + 2 < n; i += 3) {
            EmitTriangle(i, i + 1, i + 2, i + 2);
        }
        break;
    case kQuads:
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            // Both halves name the quad's fourth vertex as provoking, so a flat quad has one
            // colour. Vertices 0 to 3 become triangles 0 1 2 and 0 2 3.
            EmitTriangle(i, i + 1, i + 2, i + 3);
            EmitTriangle(i, i + 2, i + 3, i + 3);
        }
        break;
    case kQuadStrip:
        for (std::size_t i = 0; i + 3 < n; i += 2) {
            // Vertices 0 to 3 outline the quad 0 1 3 2. Its halves 2 0 3 and 0 1 3 turn the same
            // way, which face culling depends on.
            EmitTriangle(i + 2, i, i + 3, i + 3);
            EmitTriangle(i, i + 1, i + 3, i + 3);
        }
        break;
    case GL_TRIANGLE_STRIP:
        for (std::size_t i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0) {
                EmitTriangle(i, i + 1, i + 2, i + 2);
            } else {
                // Every other triangle of a strip runs the opposite way, so its first two vertices
                // are swapped to keep the facing. The provoking vertex is still the newest.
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
            // Split like a fan, but a flat polygon takes its colour from its first vertex, not
            // from the last of each triangle.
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
        // With two vertices the closing line would only repeat the first one backwards.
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
        // Copied byte for byte, padding included, because memcmp above compares padding too and a
        // difference there would flush for no reason.
        std::memcpy(&batchState_, &state_, sizeof state_);
        batchPrimitive_ = primitive;
    }
}

void Pipeline::EmitTriangle(std::size_t a, std::size_t b, std::size_t c, std::size_t provoking) {
    // Must come before the first push, as a flush in between would tear the triangle apart.
    QueueFor(GL_TRIANGLES);
    for (std::size_t i : {a, b, c}) {
        // Works on a copy: neighbouring triangles use the same gathered vertex, perhaps with
        // another provoking one.
        GpuVertex v = gathered_[i];
        if (flat_) {
            const GpuVertex& p = gathered_[provoking];
            std::copy(p.normal, p.normal + 3, v.normal);
            Copy4(v.color, p.color);
            // With the provoking vertex's normal, colour and lighting position on all three
            // corners, lighting comes out equal across the face, while position keeps the real
            // shape.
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
            // A flat line takes its second vertex's values; for the segment closing a loop that is
            // vertex 0.
            const GpuVertex& p = gathered_[b];
            std::copy(p.normal, p.normal + 3, v.normal);
            Copy4(v.color, p.color);
            std::copy(p.position, p.position + 3, v.litPosition);
        }
        batch_.push_back(v);
    }
}

void Pipeline::SaveLasting(Lasting* lasting) {
    // Empties the batch first, so the copy describes a moment with nothing left to draw. Display
    // lists and a primitive still being gathered are not part of it.
    Flush();
    lasting->state = state_;
    lasting->modelview = modelview_;
    lasting->projection = projection_;
    lasting->matrixMode = matrixMode_;
    lasting->flat = flat_;
    std::memcpy(lasting->clearColor, clearColor_, sizeof clearColor_);
    lasting->clearDepth = clearDepth_;
    std::memcpy(lasting->normal, normal_, sizeof normal_);
    std::memcpy(lasting->color, color_, sizeof color_);
    std::memcpy(lasting->texCoord, texCoord_, sizeof texCoord_);
    lasting->listBase = listBase_;
}

void Pipeline::RestoreLasting(const Lasting& lasting) {
    // Primitives queued so far belong to the state about to be replaced, so they are drawn first.
    Flush();
    state_ = lasting.state;
    modelview_ = lasting.modelview;
    projection_ = lasting.projection;
    matrixMode_ = lasting.matrixMode;
    flat_ = lasting.flat;
    std::memcpy(clearColor_, lasting.clearColor, sizeof clearColor_);
    clearDepth_ = lasting.clearDepth;
    std::memcpy(normal_, lasting.normal, sizeof normal_);
    std::memcpy(color_, lasting.color, sizeof color_);
    std::memcpy(texCoord_, lasting.texCoord, sizeof texCoord_);
    listBase_ = lasting.listBase;
    // The cached normal matrix was made from the modelview just replaced, so the next vertex has
    // to compute it again.
    normalMatrixStale_ = true;
    appliedKnown_ = false;
}

} // namespace es2
