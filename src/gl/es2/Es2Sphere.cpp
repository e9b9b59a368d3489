#include <GLES2/gl2.h>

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

// The sphere as GLU draws it in fill style: about the z axis, stacks from +z to
// -z, as quad strips (and, untextured, triangle fans at the poles), with the same
// vertices, normals, texture coordinates and order, so that the picture and the
// normal and coordinates left current afterwards are GLU's. Flat normals are
// drawn as smooth ones.
void Pipeline::Sphere(Quadric* quadric, double radius, int slices, int stacks) {
    constexpr int kCacheSize = 240;
    constexpr double kPi = 3.14159265358979323846;
    if (quadric == nullptr) {
        return;
    }
    if (slices >= kCacheSize) {
        slices = kCacheSize - 1;
    }
    if (stacks >= kCacheSize) {
        stacks = kCacheSize - 1;
    }
    if (slices < 2 || stacks < 1 || radius < 0.0) {
        return;
    }
    const bool normals = quadric->normals != kGluNone;
    const bool inside = quadric->orientation == kGluInside;
    const bool textured = quadric->textureCoords;
    float sin1a[kCacheSize] = {}, cos1a[kCacheSize] = {};
    float sin2a[kCacheSize] = {}, cos2a[kCacheSize] = {};
    float sin1b[kCacheSize] = {}, cos1b[kCacheSize] = {};
    float sin2b[kCacheSize] = {}, cos2b[kCacheSize] = {};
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

    int start = 0;
    int finish = stacks;
    if (!textured) {
        start = 1;
        finish = stacks - 1;
        // The caps as fans; their apex normals index the slice cache by stack, as
        // GLU's do.
        const auto cap = [&](int ring, int apexIndex, float apexZ, bool forward) {
            const float sinRing = sin1b[ring];
            const float zRing = cos1b[ring];
            const float sinNormal = sin2b[ring];
            const float cosNormal = cos2b[ring];
            if (normals) {
                Normal3f(sin2a[apexIndex] * sin2b[apexIndex], cos2a[apexIndex] * sin2b[apexIndex],
                         cos2b[apexIndex]);
            }
            Begin(GL_TRIANGLE_FAN);
            Vertex3f(0.0f, 0.0f, apexZ);
            for (int k = 0; k <= slices; ++k) {
                const int i = forward ? k : slices - k;
                if (normals) {
                    Normal3f(sin2a[i] * sinNormal, cos2a[i] * sinNormal, cosNormal);
                }
                Vertex3f(sinRing * sin1a[i], sinRing * cos1a[i], zRing);
            }
            End();
        };
        cap(1, 0, float(radius), inside);
        cap(stacks - 1, stacks, float(-radius), !inside);
    }
    for (int j = start; j < finish; ++j) {
        const float zLow = cos1b[j];
        const float zHigh = cos1b[j + 1];
        const float sinLow = sin1b[j];
        const float sinHigh = sin1b[j + 1];
        const int first = inside ? j : j + 1;
        const int second = inside ? j + 1 : j;
        const float sin3 = sin2b[first], cos3 = cos2b[first];
        const float sin4 = sin2b[second], cos4 = cos2b[second];
        Begin(kQuadStrip);
        for (int i = 0; i <= slices; ++i) {
            if (normals) {
                Normal3f(sin2a[i] * sin3, cos2a[i] * sin3, cos3);
            }
            if (!inside) {
                if (textured) {
                    TexCoord2f(1 - float(i) / slices, 1 - float(j + 1) / stacks);
                }
                Vertex3f(sinHigh * sin1a[i], sinHigh * cos1a[i], zHigh);
            } else {
                if (textured) {
                    TexCoord2f(1 - float(i) / slices, 1 - float(j) / stacks);
                }
                Vertex3f(sinLow * sin1a[i], sinLow * cos1a[i], zLow);
            }
            if (normals) {
                Normal3f(sin2a[i] * sin4, cos2a[i] * sin4, cos4);
            }
            if (!inside) {
                if (textured) {
                    TexCoord2f(1 - float(i) / slices, 1 - float(j) / stacks);
                }
                Vertex3f(sinLow * sin1a[i], sinLow * cos1a[i], zLow);
            } else {
                if (textured) {
                    TexCoord2f(1 - float(i) / slices, 1 - float(j + 1) / stacks);
                }
                Vertex3f(sinHigh * sin1a[i], sinHigh * cos1a[i], zHigh);
            }
        }
        End();
    }
}

} // namespace es2
