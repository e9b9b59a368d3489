#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "gl/es2/Es2Enums.h"
#include "gl/es2/Es2Pipeline.h"

namespace es2 {

using namespace enums;

Quadric* Pipeline::NewQuadric() {
    return new Quadric;
}

void Pipeline::DeleteQuadric(Quadric* quadric) {
    delete quadric;
}

void Pipeline::QuadricNormals(Quadric* quadric, Enum normals) {
    if (quadric != nullptr &&
        (normals == kGluSmooth || normals == kGluFlat || normals == kGluNone)) {
        quadric->normals = normals;
    }
}

void Pipeline::QuadricTexture(Quadric* quadric, bool textureCoords) {
    if (quadric != nullptr) {
        quadric->textureCoords = textureCoords;
    }
}

void Pipeline::QuadricOrientation(Quadric* quadric, Enum orientation) {
    if (quadric != nullptr && (orientation == kGluOutside || orientation == kGluInside)) {
        quadric->orientation = orientation;
    }
}

namespace {

constexpr int kCacheSize = 240;
constexpr double kPi = 3.14159265358979323846;

// The sines and cosines of the sphere's slices (a) and stacks (b), as GLU caches
// them: set 1 places vertices (its stacks scaled by the radius), set 2 gives
// normals (its stacks turned round for a sphere seen from inside).
struct SphereRings {
    int slices = 0;
    int stacks = 0;
    bool normals = false;
    bool textured = false;
    float sin1a[kCacheSize] = {}, cos1a[kCacheSize] = {};
    float sin2a[kCacheSize] = {}, cos2a[kCacheSize] = {};
    float sin1b[kCacheSize] = {}, cos1b[kCacheSize] = {};
    float sin2b[kCacheSize] = {}, cos2b[kCacheSize] = {};

    SphereRings(double radius, int slices, int stacks, const Quadric& quadric);

    void Normal(Pipeline& pipeline, int slice, int stack) const {
        pipeline.Normal3f(sin2a[slice] * sin2b[stack], cos2a[slice] * sin2b[stack], cos2b[stack]);
    }
    // Slice `slice` of stack ring `stack`: its normal, texture coordinates and vertex.
    void Point(Pipeline& pipeline, int slice, int stack) const {
        if (normals) {
            Normal(pipeline, slice, stack);
        }
        if (textured) {
            pipeline.TexCoord2f(1 - float(slice) / slices, 1 - float(stack) / stacks);
        }
        pipeline.Vertex3f(sin1b[stack] * sin1a[slice], sin1b[stack] * cos1a[slice], cos1b[stack]);
    }
};

SphereRings::SphereRings(double radius, int slices, int stacks, const Quadric& quadric)
    : slices(slices), stacks(stacks), normals(quadric.normals != kGluNone),
      textured(quadric.textureCoords) {
    const bool inside = quadric.orientation == kGluInside;
    for (int i = 0; i < slices; ++i) {
        const float angle = float(2 * kPi * i / slices);
        sin1a[i] = float(std::sin(angle));
        cos1a[i] = float(std::cos(angle));
        sin2a[i] = sin1a[i];
        cos2a[i] = cos1a[i];
    }
    for (int j = 0; j <= stacks; ++j) {
        const float angle = float(kPi * j / stacks);
        sin2b[j] = float(inside ? -std::sin(angle) : std::sin(angle));
        cos2b[j] = float(inside ? -std::cos(angle) : std::cos(angle));
        sin1b[j] = float(radius * std::sin(angle));
        cos1b[j] = float(radius * std::cos(angle));
    }
    sin1b[0] = 0;
    sin1b[stacks] = 0;
    sin1a[slices] = sin1a[0];
    cos1a[slices] = cos1a[0];
    sin2a[slices] = sin2a[0];
    cos2a[slices] = cos2a[0];
}

// A pole's cap as a fan round the apex; the apex normal indexes the slice cache by
// stack, as GLU's does.
void DrawCap(Pipeline& pipeline, const SphereRings& rings, int ring, int apexIndex, float apexZ,
             bool forward) {
    if (rings.normals) {
        rings.Normal(pipeline, apexIndex, apexIndex);
    }
    pipeline.Begin(GL_TRIANGLE_FAN);
    pipeline.Vertex3f(0.0f, 0.0f, apexZ);
    for (int k = 0; k <= rings.slices; ++k) {
        rings.Point(pipeline, forward ? k : rings.slices - k, ring);
    }
    pipeline.End();
}

// The band between stack rings j and j + 1 as a quad strip, the lower ring's
// point first when seen from inside.
void DrawBand(Pipeline& pipeline, const SphereRings& rings, int j, bool inside) {
    const int first = inside ? j : j + 1;
    const int second = inside ? j + 1 : j;
    pipeline.Begin(kQuadStrip);
    for (int i = 0; i <= rings.slices; ++i) {
        rings.Point(pipeline, i, first);
        rings.Point(pipeline, i, second);
    }
    pipeline.End();
}

} // namespace

// The sphere as GLU draws it in fill style: about the z axis, stacks from +z to
// -z, as quad strips (and, untextured, triangle fans at the poles), with the same
// vertices, normals, texture coordinates and order, so that the picture and the
// normal and coordinates left current afterwards are GLU's. Flat normals are
// drawn as smooth ones.
void Pipeline::Sphere(Quadric* quadric, double radius, int slices, int stacks) {
    if (quadric == nullptr) {
        return;
    }
    slices = std::min(slices, kCacheSize - 1);
    stacks = std::min(stacks, kCacheSize - 1);
    if (slices < 2 || stacks < 1 || radius < 0.0) {
        return;
    }
    const bool inside = quadric->orientation == kGluInside;
    const SphereRings rings(radius, slices, stacks, *quadric);
    int start = 0;
    int finish = stacks;
    if (!rings.textured) {
        start = 1;
        finish = stacks - 1;
        DrawCap(*this, rings, 1, 0, float(radius), inside);
        DrawCap(*this, rings, stacks - 1, stacks, float(-radius), !inside);
    }
    for (int j = start; j < finish; ++j) {
        DrawBand(*this, rings, j, inside);
    }
}

} // namespace es2
