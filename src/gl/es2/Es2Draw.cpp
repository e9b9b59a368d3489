/*
 * Turns a gathered batch of vertices into one GLES 2 draw call. Flush reduces the batch's state to
 * a set of features, looks up or builds the shader program for that set, sends the fixed state
 * that changed, then the uniforms, then the vertices. The feature set and the uniform upload walk
 * the enabled lights in the same order, so a light's kind and its values meet at the same index.
 * Build failures leave their reason in error_ and the batch is dropped. All of it needs the
 * pipeline's context to be current.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

#include "gl/es2/Es2Enums.h"
#include "gl/es2/Es2Pipeline.h"
#include "gl/es2/Es2Program.h"

namespace es2 {

using namespace enums;

// Drawing what the pipeline gathered: the programs, one per set of features, the
// fixed GL state and uniforms of a batch, and the draw itself.

namespace {

// Returns 0 on failure, with the shader already deleted and the driver's log in *error, so the
// caller has nothing to free. The source must end in a null character, since no length is passed;
// a log longer than the buffer is cut short.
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

// When set, this hook has the last word on a uniform's place: it gets the name and the place the
// driver reported. It is consulted while a program is built, so programs already cached keep the
// places they have.
UniformLookup uniformLookup = nullptr;

GLint FindUniform(GLuint program, const char* name) {
    const GLint place = glGetUniformLocation(program, name);
    return uniformLookup != nullptr ? uniformLookup(name, place) : place;
}

bool AnyLight(const ProgramFeatures& f, std::initializer_list<LightKind> kinds) {
    for (LightKind light : f.lights) {
        if (std::find(kinds.begin(), kinds.end(), light) != kinds.end()) {
            return true;
        }
    }
    return false;
}

bool Always(const ProgramFeatures&) {
    return true;
}
bool Lit(const ProgramFeatures& f) {
    return f.lighting;
}
bool WithLights(const ProgramFeatures& f) {
    return f.lighting &&
           AnyLight(f, {LightKind::Directional, LightKind::Positional, LightKind::Spot});
}
// Attenuation depends on the distance to a light, which a directional light does not have; a
// program with directional lights alone may therefore lack that uniform.
bool WithNearLights(const ProgramFeatures& f) {
    return f.lighting && AnyLight(f, {LightKind::Positional, LightKind::Spot});
}
bool WithSpots(const ProgramFeatures& f) {
    return f.lighting && AnyLight(f, {LightKind::Spot});
}
bool Textured(const ProgramFeatures& f) {
    return f.texturing;
}
bool Fogged(const ProgramFeatures& f) {
    return f.fogMode != 0;
}

// What a program draws, in words, for a message about it.
std::string Describe(const ProgramFeatures& f) {
    std::string words;
    const auto add = [&words](bool on, const char* word) {
        if (on) {
            words += (words.empty() ? "" : ", ") + std::string(word);
        }
    };
    add(f.lighting, "lit");
    add(f.texturing, "textured");
    add(f.sphereS || f.sphereT, "sphere-mapped");
    add(f.fogMode != 0, "fogged");
    return words.empty() ? "plain" : words;
}

} // namespace

// A linker may drop a uniform its program never reads, and its place is then -1. That is an error
// just for the rows whose condition holds for these features; elsewhere the -1 is kept, and
// glUniform calls ignore it. All missing names are gathered before failing, so that one message
// lists them together.
bool Pipeline::FindUniforms(const ProgramFeatures& features, Program* program) {
    // Each uniform, where its place is kept, and the programs whose drawing reads
    // it: one of those without it would draw with zeros (black, or nothing).
    using P = Program;
    struct UniformRow {
        const char* name;
        GLint P::*place;
        bool (*needed)(const ProgramFeatures&);
    };
    static constexpr UniformRow kUniforms[] = {
        {"u_projection", &P::projection, Always},
        {"u_sceneColor", &P::sceneColor, Lit},
        {"u_shininess", &P::shininess, WithLights},
        {"u_lightPosition", &P::lightPosition, WithLights},
        {"u_lightAmbient", &P::lightAmbient, WithLights},
        {"u_lightDiffuse", &P::lightDiffuse, WithLights},
        {"u_lightSpecular", &P::lightSpecular, WithLights},
        {"u_lightSpot", &P::lightSpot, WithSpots},
        {"u_lightAttenuation", &P::lightAttenuation, WithNearLights},
        {"u_texture", &P::texture, Textured},
        {"u_fog", &P::fog, Fogged},
        {"u_fogColor", &P::fogColor, Fogged},
    };
    std::string missing;
    for (const UniformRow& row : kUniforms) {
        program->*row.place = FindUniform(program->id, row.name);
        if (program->*row.place < 0 && row.needed(features)) {
            missing += (missing.empty() ? "" : ", ") + std::string(row.name);
        }
    }
    if (!missing.empty()) {
        error_ = "the linked program for " + Describe(features) + " drawing has no uniform " +
                 missing + " (the driver could not place it)";
        return false;
    }
    return true;
}

void SetUniformLookup(UniformLookup lookup) {
    uniformLookup = lookup;
}

// Needs the context that made these objects to be still current, as the deletions go to whichever
// context is current.
Pipeline::~Pipeline() {
    for (const auto& [key, program] : programs_) {
        glDeleteProgram(program->id);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
}

// On failure every GL object made here has been deleted and error_ says which step failed. On
// success the new program is left in use.
bool Pipeline::BuildProgram(const ProgramFeatures& features, Program* made) {
    const std::string vertexSource = VertexShaderSource(features);
    const std::string fragmentSource = FragmentShaderSource(features);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource.c_str(), &error_);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource.c_str(), &error_);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute places take effect at the next link, so they must be bound before it. Fixed places
    // let Flush set up the vertex arrays the same way for every program.
    glBindAttribLocation(program, kPositionAt, "a_position");
    glBindAttribLocation(program, kNormalAt, "a_normal");
    glBindAttribLocation(program, kColorAt, "a_color");
    glBindAttribLocation(program, kTexCoordAt, "a_texCoord");
    glBindAttribLocation(program, kLitPositionAt, "a_litPosition");
    glLinkProgram(program);
    // A shader still attached is merely marked for deletion and goes when its program is deleted,
    // so both can be released here whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error_ = std::string("link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    made->id = program;
    if (!FindUniforms(features, made)) {
        glDeleteProgram(program);
        return false;
    }
    // glUniform1i writes to the program in use, hence the glUseProgram first. The sampler stays on
    // unit 0 for the program's life, matching the unit Flush makes active.
    glUseProgram(program);
    glUniform1i(made->texture, 0);
    return true;
}

ProgramFeatures Pipeline::FeaturesOf(const DrawState& s) const {
    ProgramFeatures f;
    f.lighting = s.lighting != 0;
    if (f.lighting) {
        int count = 0;
        for (const Light& light : s.lights) {
            if (light.enabled == 0) {
                continue;
            }
            // Enabled lights are packed to the front: with lights 0 and 2 on, they take entries 0
            // and 1. The cutoff is tested first, so a light with cutoff 45 counts as a spot even
            // when its w is 0. UploadUniforms must skip and count lights in the same way.
            f.lights[count++] = light.spotCutoff != 180.0f  ? LightKind::Spot
                                : light.position[3] == 0.0f ? LightKind::Directional
                                                            : LightKind::Positional;
        }
    }
    f.sphereS = s.texGenS != 0 && s.sphereS != 0;
    f.sphereT = s.texGenT != 0 && s.sphereT != 0;
    if (s.fog != 0) {
        // 0 stays for no fog; 1 is linear, 2 is exp, and any other mode falls to 3.
        f.fogMode = Enum(s.fogMode) == kLinear ? 1 : Enum(s.fogMode) == kExp ? 2 : 3;
    }
    // An incomplete texture draws as if texturing were off, as in OpenGL's fixed pipeline;
    // sampling it in a GLES 2 shader would give black.
    f.texturing = s.texture2d != 0 && TextureComplete(s.boundTexture);
    return f;
}

// The returned pointer stays good while its entry is in programs_, since the map owns each program
// through a unique_ptr. Null means the build failed.
const Pipeline::Program* Pipeline::ProgramFor(const DrawState& state) {
    const ProgramFeatures features = FeaturesOf(state);
    std::unique_ptr<Program>& slot = programs_[features.Key()];
    if (slot == nullptr) {
        auto made = std::make_unique<Program>();
        if (!BuildProgram(features, made.get())) {
            // The empty slot is taken out again, so a later batch with these features tries the
            // build anew. The reference slot is dead after this.
            programs_.erase(features.Key());
            return nullptr;
        }
        slot = std::move(made);
    }
    return slot.get();
}

// ---- drawing ----------------------------------------------------------------------------

void Pipeline::ApplyFixedState(const DrawState& s) {
    // Compares with what was last sent and skips GL calls that would change nothing; until
    // appliedKnown_ is set, everything is sent. Code that changes one of these settings in GL
    // directly must clear appliedKnown_, or the next batch may wrongly take it as already in
    // place.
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

// Writes to the program in use, so the program whose places are in at must be bound first.
void Pipeline::UploadUniforms(const DrawState& s, const Program& at) {
    glUniformMatrix4fv(at.projection, 1, GL_FALSE, s.projection);
    if (s.lighting != 0) {
        const Material& m = s.material;
        float scene[4];
        for (int k = 0; k < 3; ++k) {
            // The light that does not depend on any lamp: emission 0.1, scene ambient 0.2 and
            // material ambient 0.5 give 0.1 + 0.2 * 0.5 = 0.2. Alpha comes from the material's
            // diffuse colour alone.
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
            // With w 0 the position is a direction and is brought to unit length; a zero vector is
            // left alone to avoid dividing by zero. A positional light keeps its coordinates.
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
            // The cutoff is sent as a cosine, so 60 degrees becomes 0.5. A cutoff of 180 means no
            // cone: -2 lies below every cosine, so rounding near -1 cannot put a point outside.
            d[3] = light.spotCutoff == 180.0f
                       ? -2.0f
                       : float(std::cos(double(light.spotCutoff) * 3.14159265358979323846 / 180.0));
            float* k = attenuation[count];
            // The spot exponent travels in the fourth component, beside the constant, linear and
            // quadratic factors.
            Set4(k, light.attenuation[0], light.attenuation[1], light.attenuation[2],
                 light.spotExponent);
            // Light and material colours are multiplied here once per batch, so one material holds
            // for all of a batch's vertices.
            for (int c = 0; c < 3; ++c) {
                ambient[count][c] = light.ambient[c] * m.ambient[c];
                diffuse[count][c] = light.diffuse[c] * m.diffuse[c];
                specular[count][c] = light.specular[c] * m.specular[c];
            }
            ++count;
        }
        // Entries from count on were never filled in, so just the first count are sent, and
        // nothing when no light is on.
        if (count > 0) {
            glUniform4fv(at.lightPosition, count, &position[0][0]);
            glUniform4fv(at.lightSpot, count, &spot[0][0]);
            glUniform4fv(at.lightAttenuation, count, &attenuation[0][0]);
            glUniform3fv(at.lightAmbient, count, &ambient[0][0]);
            glUniform3fv(at.lightDiffuse, count, &diffuse[0][0]);
            glUniform3fv(at.lightSpecular, count, &specular[0][0]);
        }
    }
    if (s.fog != 0) {
        const float fog[3] = {s.fogDensity, s.fogStart, s.fogEnd};
        glUniform3fv(at.fog, 1, fog);
        glUniform3fv(at.fogColor, 1, s.fogColor);
    }
}

// Draws with batchState_, the state kept for the gathered vertices, which may differ from state_
// by now. An empty batch asks for no program; a batch whose program cannot be built is discarded,
// so its vertices do not leak into the next one.
void Pipeline::Flush() {
    const Program* program = batch_.empty() ? nullptr : ProgramFor(batchState_);
    if (program == nullptr) {
        batch_.clear();
        return;
    }
    glUseProgram(program->id);
    ApplyFixedState(batchState_);
    UploadUniforms(batchState_, *program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchState_.boundTexture);
    // The buffer must be bound before the attributes are set up: glVertexAttribPointer takes its
    // last argument as an offset into the buffer bound at that moment.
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
    // The batch may have used another texture than the one bound in the current state. Binding
    // that one again keeps later texture calls, which act on whatever GL has bound, on the right
    // texture.
    glBindTexture(GL_TEXTURE_2D, state_.boundTexture);
}

} // namespace es2
