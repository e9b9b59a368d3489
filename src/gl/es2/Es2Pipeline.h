#pragma once

// The fixed-function OpenGL 1.x and GLU subset that the show draws with,
// implemented over OpenGL ES 2.0 (and so WebGL 1): immediate mode gathered into
// vertex buffers, matrix stacks, per-vertex lighting with the show's lights,
// exp/exp2/linear fog, sphere-map texture coordinates, texture modulation,
// blending, depth, culling, scissor, display lists kept and replayed here, GLU
// spheres and mipmapped uploads, and read-back.
//
// Construct one while a GLES 2 context is current and call it as GL would be
// called: the methods take the desktop GL enum values and arguments of the
// entry points they are named after (Begin is glBegin, Sphere is gluSphere).
// Everything it draws goes through real GLES 2 calls on that context; calls
// that need the GPU (Clear, ReadPixels, Finish, texture uploads) first draw what
// is gathered.
//
// Not a general GL: one texture unit, no texture matrix, no colour material, no
// two-sided lighting or local viewer, GL_NORMALIZE off, no points, polygon mode
// fill, quadrics as spheres with smooth or no normals; display lists hold the
// vertex, matrix, enable and texture-binding calls (others act when made).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gl/ListPages.h"
#include "gl/es2/Es2Matrix.h"
#include "gl/es2/Es2Shaders.h"

namespace es2 {

using Enum = unsigned int;

// A stand-in for the driver's answers to where a program's uniforms are: given
// each name and what glGetUniformLocation said, it says what the pipeline sees.
// For tests of a driver that loses uniforms; nullptr puts the driver back.
using UniformLookup = int (*)(const char* name, int driverPlace);
void SetUniformLookup(UniformLookup lookup);

// gluNewQuadric's object.
struct Quadric {
    Enum normals = 100000; // GLU_SMOOTH
    bool textureCoords = false;
    Enum orientation = 100020; // GLU_OUTSIDE
};

class Pipeline {
public:
    Pipeline();
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // False when the programs cannot be built; error() then says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Capabilities and fixed state.
    void Enable(Enum cap);
    void Disable(Enum cap);
    bool IsEnabled(Enum cap) const;
    void BlendFunc(Enum source, Enum destination);
    void DepthFunc(Enum func);
    void CullFace(Enum mode);
    void ShadeModel(Enum mode);
    void Hint(Enum target, Enum mode);
    void Viewport(int x, int y, int width, int height);
    void Scissor(int x, int y, int width, int height);
    void ClearColor(float red, float green, float blue, float alpha);
    void ClearDepth(double depth);
    void Clear(unsigned mask);
    void GetIntegerv(Enum name, int* values);
    void GetFloatv(Enum name, float* values);
    // The GLES 2 context's own strings (GL_RENDERER, GL_VERSION, ...).
    const unsigned char* GetString(Enum name) const;
    // The colour buffer's (clear colour, blending) and the scissor's state, as
    // the mask's bits say; other bits keep nothing.
    void PushAttrib(unsigned mask);
    void PopAttrib();
    void Finish();
    void Flush();
    void PixelStorei(Enum name, int value);
    void ReadBuffer(Enum mode);
    // GL_RGBA or GL_BGRA with GL_UNSIGNED_BYTE.
    void ReadPixels(int x, int y, int width, int height, Enum format, Enum type, void* pixels);

    // Immediate mode.
    void Begin(Enum mode);
    void End();
    void Vertex2i(int x, int y) { Vertex3f(float(x), float(y), 0.0f); }
    void Vertex2f(float x, float y) { Vertex3f(x, y, 0.0f); }
    void Vertex3f(float x, float y, float z);
    void Normal3f(float x, float y, float z);
    void Color3f(float red, float green, float blue) { Color4f(red, green, blue, 1.0f); }
    void Color4f(float red, float green, float blue, float alpha);
    void TexCoord2f(float s, float t);
    void TexCoord2d(double s, double t) { TexCoord2f(float(s), float(t)); }

    // Matrices.
    void MatrixMode(Enum mode);
    void LoadIdentity();
    void PushMatrix();
    void PopMatrix();
    void Translatef(float x, float y, float z);
    void Translated(double x, double y, double z) { Translatef(float(x), float(y), float(z)); }
    void Rotatef(float degrees, float x, float y, float z);
    void Rotated(double degrees, double x, double y, double z) {
        Rotatef(float(degrees), float(x), float(y), float(z));
    }
    void Scalef(float x, float y, float z);
    void MultMatrixd(const double* m);
    void MultMatrixf(const float* m);
    void Ortho(double left, double right, double bottom, double top, double nearVal, double farVal);
    void Frustum(double left, double right, double bottom, double top, double nearVal,
                 double farVal);
    void Perspective(double fovy, double aspect, double zNear, double zFar);
    void LookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
                double centerZ, double upX, double upY, double upZ);

    // Lighting and fog.
    void Lightfv(Enum light, Enum name, const float* values);
    void Lightf(Enum light, Enum name, float value) { Lightfv(light, name, &value); }
    void Materialfv(Enum face, Enum name, const float* values);
    void Materialf(Enum face, Enum name, float value) { Materialfv(face, name, &value); }
    void Fogi(Enum name, int value);
    void Fogf(Enum name, float value);
    void Fogfv(Enum name, const float* values);
    void TexGeni(Enum coord, Enum name, int value);

    // Textures (GL_TEXTURE_2D, RGBA bytes).
    void GenTextures(int count, unsigned* names);
    void DeleteTextures(int count, const unsigned* names);
    void BindTexture(Enum target, unsigned name);
    void TexParameteri(Enum target, Enum name, int value);
    void TexParameterf(Enum target, Enum name, float value) {
        TexParameteri(target, name, int(value));
    }
    void TexImage2D(Enum target, int level, int internalFormat, int width, int height, int border,
                    Enum format, Enum type, const void* pixels);
    // gluBuild2DMipmaps: the picture and its halvings down to 1 x 1. Returns 0.
    int Build2DMipmaps(Enum target, int internalFormat, int width, int height, Enum format,
                       Enum type, const void* pixels);

    // Display lists.
    unsigned GenLists(int range);
    void NewList(unsigned list, Enum mode);
    void EndList();
    void CallList(unsigned list);
    void CallLists(int count, Enum type, const void* lists);
    void ListBase(unsigned base);
    void DeleteLists(unsigned list, int range);

    // GLU quadrics.
    Quadric* NewQuadric();
    void DeleteQuadric(Quadric* quadric);
    void QuadricNormals(Quadric* quadric, Enum normals);
    void QuadricTexture(Quadric* quadric, bool textureCoords);
    void QuadricOrientation(Quadric* quadric, Enum orientation);
    void Sphere(Quadric* quadric, double radius, int slices, int stacks);

    // What a frame leaves for the next (the state primitives are drawn with, the
    // matrix stacks and mode, the clear values, the current attributes, the list
    // base), as a value that can be set again. Its programs, buffers, textures and
    // lists are not in it: a value set again names the same ones.
    struct Lasting;
    // Both draw what is gathered first.
    void SaveLasting(Lasting* lasting);
    void RestoreLasting(const Lasting& lasting);

    // What the pipeline holds, for tests.
    const float* CurrentNormal() const { return normal_; }
    const float* CurrentTexCoord() const { return texCoord_; }
    const Matrix& Modelview() const { return modelview_.back(); }
    const Matrix& Projection() const { return projection_.back(); }
    int DrawCalls() const { return drawCalls_; }

private:
    struct Light {
        float ambient[4];
        float diffuse[4];
        float specular[4];
        float position[4];      // eye space
        float spotDirection[4]; // eye space; w unused
        float spotExponent;
        float spotCutoff;
        float attenuation[3];
        std::uint32_t enabled;
    };
    struct Material {
        float ambient[4];
        float diffuse[4];
        float specular[4];
        float emission[4];
        float shininess;
    };
    // Everything a batch of primitives is drawn with. Only 4-byte members, so
    // that two states compare bytewise.
    struct DrawState {
        float projection[16];
        Light lights[kMaxLights];
        Material material;
        float sceneAmbient[4];
        float fogColor[4];
        float fogDensity, fogStart, fogEnd;
        std::int32_t fogMode;
        std::uint32_t lighting, fog, texture2d, texGenS, texGenT, sphereS, sphereT;
        std::uint32_t boundTexture;
        std::uint32_t blend, blendSource, blendDestination;
        std::uint32_t depthTest, depthFunc;
        std::uint32_t cull, cullMode;
        std::uint32_t scissor;
        std::int32_t scissorBox[4];
        std::int32_t viewport[4];
    };
    struct GpuVertex {
        float position[3];
        float normal[3];
        float color[4];
        float texCoord[2];
        float litPosition[3];
    };
    // What PushAttrib keeps for PopAttrib.
    struct Attributes {
        unsigned mask;
        float clearColor[4];
        std::uint32_t blend, blendSource, blendDestination;
        std::uint32_t scissor;
        std::int32_t scissorBox[4];
    };
    struct TextureInfo {
        int width = 0;
        int height = 0;
        int levels = 0;         // levels uploaded, from 0 on
        int minFilter = 0x2702; // GL_NEAREST_MIPMAP_LINEAR
    };
    // One recorded call of a display list.
    struct ListCommand {
        enum Op : std::uint8_t {
            kBegin,
            kEnd,
            kVertex,
            kNormal,
            kColor,
            kTexCoord,
            kTranslate,
            kRotate,
            kScale,
            kLoadIdentity,
            kPushMatrix,
            kPopMatrix,
            kMatrixMode,
            kEnable,
            kDisable,
            kBindTexture,
            kCallList,
        };
        Op op;
        float f[4];
        unsigned u;
    };
    using List = std::vector<ListCommand>;

    struct Program;
    const Program* ProgramFor(const DrawState& state);
    bool BuildProgram(const ProgramFeatures& features, Program* program);
    // False, with error_ naming them, when uniforms the program's drawing reads
    // have no place in it.
    bool FindUniforms(const ProgramFeatures& features, Program* program);
    ProgramFeatures FeaturesOf(const DrawState& state) const;
    std::vector<Matrix>& CurrentStack();
    void MatrixChanged();
    void AddPrimitive();
    void EmitTriangle(std::size_t a, std::size_t b, std::size_t c, std::size_t provoking);
    void EmitLine(std::size_t a, std::size_t b);
    void QueueFor(Enum primitive);
    void ApplyFixedState(const DrawState& state);
    void UploadUniforms(const DrawState& state, const Program& program);
    // Commands a list runs are not recorded into the list being compiled: a list
    // it calls is recorded as the call.
    bool Recording() const { return !replaying_ && lists_.OpenList() != 0; }
    void Record(const ListCommand& command);
    void Replay(unsigned list);
    void Execute(const ListCommand& command);
    bool TextureComplete(unsigned name) const;

public:
    struct Lasting {
        DrawState state{};
        std::vector<Matrix> modelview;
        std::vector<Matrix> projection;
        Enum matrixMode = 0;
        bool flat = false;
        float clearColor[4] = {};
        float clearDepth = 1.0f;
        float normal[3] = {};
        float color[4] = {};
        float texCoord[2] = {};
        unsigned listBase = 0;
    };

private:
    std::string error_;
    std::map<std::uint32_t, std::unique_ptr<Program>> programs_; // by ProgramFeatures::Key
    unsigned vertexBuffer_ = 0;

    DrawState state_{};
    std::vector<Matrix> modelview_;
    std::vector<Matrix> projection_;
    Enum matrixMode_;
    NormalMatrix normalMatrix_{};
    bool normalMatrixStale_ = true;
    bool flat_ = false;
    float clearColor_[4] = {0, 0, 0, 0};
    float clearDepth_ = 1.0f;
    std::vector<Attributes> attributeStack_;

    // The current vertex attributes and the primitive being gathered.
    float normal_[3] = {0.0f, 0.0f, 1.0f};
    float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float texCoord_[2] = {0.0f, 0.0f};
    bool inBegin_ = false;
    Enum primitive_ = 0;
    std::vector<GpuVertex> gathered_;

    // Primitives waiting to be drawn, all with batchState_.
    std::vector<GpuVertex> batch_;
    Enum batchPrimitive_ = 0;
    DrawState batchState_{};
    DrawState applied_{};
    bool appliedKnown_ = false;
    int drawCalls_ = 0;

    std::map<unsigned, TextureInfo> textures_;
    gl::ListPages<List> lists_;
    gl::ListNesting listNesting_;
    bool replaying_ = false;
    unsigned listBase_ = 0;
    bool compileAndExecute_ = false;
};

} // namespace es2
