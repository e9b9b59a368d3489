#include <GL/gl.h>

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
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        const CubeFace& face = kFaces[f];
        glNormal3f(face.nx * normalSign, face.ny * normalSign, face.nz * normalSign);
        for (int c = 0; c < 4; ++c) {
            const Corner& corner = face.corners[c];
            if (inner && f == 0) {
                glTexCoord2f(kInnerFrontCoords[c][0], kInnerFrontCoords[c][1]);
            } else {
                glTexCoord2f(corner.s, corner.t);
            }
            glVertex3f(corner.x * halfSize, corner.y * halfSize, corner.z * halfSize);
        }
    }
    glEnd();
}

} // namespace

void TitlePart::DrawGlassCubes(double t) {
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_ONE, GL_ONE);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -4.0f);
    cubeMap->Bind();
    glRotated(-10.0 * t, -0.5, 1.0, 0.2);

    // Without depth testing, culling orders each cube: its far side, then its near side.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    DrawCube(0.75f, -1.0f, true);
    glCullFace(GL_BACK);
    DrawCube(0.75f, 1.0f, true);
    glDisable(GL_CULL_FACE);

    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    DrawCube(1.0f, -1.0f, false);
    glBlendFunc(GL_SRC_COLOR, GL_ONE);
    glCullFace(GL_BACK);
    DrawCube(1.0f, 1.0f, false);

    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}
