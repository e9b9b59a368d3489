#include "gl/Gl.h"

#include "parts/TitlePart.h"
#include "texture/Texture.h"

namespace {

struct Corner {
    float s, t;
    float x, y, z;
};

struct CubeFace {
    float nx, ny, nz; // outward
    Corner corners[4];
};

// The unit cube's faces in drawing order, each corner with its texture coordinates.
constexpr CubeFace kFaces[6] = {
    {0, 0, 1, {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}}},
    {0, 0, -1, {{1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1}}},
    {0, 1, 0, {{0, 1, -1, 1, -1}, {0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, -1}}},
    {0, -1, 0, {{1, 1, -1, -1, -1}, {0, 1, 1, -1, -1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}}},
    {1, 0, 0, {{1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1}}},
    {-1, 0, 0, {{0, 0, -1, -1, -1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, -1, 1, -1}}},
};

// The inner cube's front face has s and t exchanged.
constexpr float kInnerFrontCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// normalSign -1 gives the inward normals of a cube's first pass.
void DrawCube(float halfSize, float normalSign, bool inner) {
    gl::Begin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        const CubeFace& face = kFaces[f];
        gl::Normal3f(face.nx * normalSign, face.ny * normalSign, face.nz * normalSign);
        for (int c = 0; c < 4; ++c) {
            const Corner& corner = face.corners[c];
            if (inner && f == 0) {
                gl::TexCoord2f(kInnerFrontCoords[c][0], kInnerFrontCoords[c][1]);
            } else {
                gl::TexCoord2f(corner.s, corner.t);
            }
            gl::Vertex3f(corner.x * halfSize, corner.y * halfSize, corner.z * halfSize);
        }
    }
    gl::End();
}

} // namespace

void TitlePart::DrawGlassCubes(double t) {
    gl::Enable(GL_BLEND);
    gl::Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl::BlendFunc(GL_ONE, GL_ONE);
    gl::LoadIdentity();
    gl::Translatef(0.0f, 0.0f, -4.0f);
    cubeMap->Bind();
    gl::Rotated(-10.0 * t, -0.5, 1.0, 0.2);

    // Without depth testing, culling orders each cube: its far side, then its near side.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_FRONT);
    DrawCube(0.75f, -1.0f, true);
    gl::CullFace(GL_BACK);
    DrawCube(0.75f, 1.0f, true);
    gl::Disable(GL_CULL_FACE);

    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_FRONT);
    DrawCube(1.0f, -1.0f, false);
    gl::BlendFunc(GL_SRC_COLOR, GL_ONE);
    gl::CullFace(GL_BACK);
    DrawCube(1.0f, 1.0f, false);

    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
}
