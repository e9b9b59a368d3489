/*
 * Collects vertices and triangles for one mesh in two growing lists, then copies them into a Mesh.
 * The shape methods append their points through AddVertex, work out indices from the list size at
 * their start, and hand faces to AddQuad or AddTriangle with a rough outward direction that
 * settles the winding. Turning and translating rewrite every vertex collected so far, so they come
 * after the shapes they should move and before MakeMesh.
 */
#include "MeshBuilder.h"

#include <cmath>

Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 CrossProduct(Vector3 a, Vector3 b) {
    Vector3 product;
    product.Cross(a, b);
    return product;
}
float Length(Vector3 a) {
    return std::sqrt(Dot(a, a));
}
// A zero vector comes back unchanged, which avoids a division by zero; callers can't count on unit
// length then.
Vector3 Normalized(Vector3 a) {
    float length = Length(a);
    return length > 0 ? a * (1 / length) : a;
}

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

// The index stays valid as shapes are added, because vertices are only appended. Callers rely on
// consecutive calls giving consecutive indices.
u32 MeshBuilder::AddVertex(Vector3 p) {
    vertices_.push_back(p);
    return static_cast<u32>(vertices_.size() - 1);
}

// Only the sign of the dot product matters, so outward needs no unit length. With corners (0,0,0),
// (1,0,0), (0,1,0) the normal is (0,0,1); an outward of (0,0,-1) gives -1 and the triangle is
// stored as a, c, b.
void MeshBuilder::AddTriangle(u32 a, u32 b, u32 c, Vector3 outward) {
    Vector3 normal = CrossProduct(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    if (Dot(normal, outward) < 0)
        triangles_.push_back({a, c, b});
    else
        triangles_.push_back({a, b, c});
}

// Corners must follow the outline in order, either way round, since the quad is split along the
// diagonal a to c.
void MeshBuilder::AddQuad(u32 a, u32 b, u32 c, u32 d, Vector3 outward) {
    AddTriangle(a, b, c, outward);
    AddTriangle(a, c, d, outward);
}

// Needs at least two path points, as the caps read path[1], and one side vector per point. A side
// vector parallel to the path would shrink its ring to a point.
void MeshBuilder::AddTube(const std::vector<Vector3>& path, const std::vector<Vector3>& side,
                          float radius, int sides) {
    std::vector<u32> rings;
    for (size_t i = 0; i < path.size(); ++i) {
        Vector3 ahead = path[i + 1 < path.size() ? i + 1 : i];
        Vector3 behind = path[i > 0 ? i - 1 : i];
        Vector3 tangent = Normalized(ahead - behind);
        // Removing the part along the tangent leaves each ring square to the path.
        Vector3 across = Normalized(side[i] - tangent * Dot(side[i], tangent));
        Vector3 third = CrossProduct(tangent, across);
        rings.push_back(static_cast<u32>(vertices_.size()));
        for (int k = 0; k < sides; ++k) {
            float angle = kTwoPi * k / sides;
            AddVertex(path[i] + (across * std::cos(angle) + third * std::sin(angle)) * radius);
        }
    }
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (int k = 0; k < sides; ++k) {
            int next = (k + 1) % sides;
            u32 a = rings[i] + k, b = rings[i] + next, c = rings[i + 1] + next,
                d = rings[i + 1] + k;
            Vector3 middle = (path[i] + path[i + 1]) * 0.5f;
            AddQuad(a, b, c, d, vertices_[a] - middle);
        }
    // Caps: a fan around the end of the path, facing away from the tube.
    for (int end = 0; end < 2; ++end) {
        size_t i = end == 0 ? 0 : path.size() - 1;
        Vector3 away = end == 0 ? path[0] - path[1] : path[i] - path[i - 1];
        u32 centre = AddVertex(path[i]);
        for (int k = 0; k < sides; ++k)
            AddTriangle(centre, rings[i] + k, rings[i] + (k + 1) % sides, away);
    }
}

void MeshBuilder::AddBar(Vector3 a, Vector3 b, float radius, int sides) {
    Vector3 axis = Normalized(b - a);
    // A near-vertical axis switches to the x axis, because a cross product with an almost parallel
    // helper would be close to zero.
    Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    Vector3 across = Normalized(CrossProduct(axis, helper));
    Vector3 third = CrossProduct(axis, across);
    // Vertices alternate between the ends: side k has its a end at first + 2k and its b end one
    // later. No caps are added, so the ends stay open.
    u32 first = static_cast<u32>(vertices_.size());
    for (int k = 0; k < sides; ++k) {
        float angle = kTwoPi * k / sides;
        Vector3 offset = (across * std::cos(angle) + third * std::sin(angle)) * radius;
        AddVertex(a + offset);
        AddVertex(b + offset);
    }
    for (int k = 0; k < sides; ++k) {
        int next = (k + 1) % sides;
        u32 a0 = first + 2 * k, b0 = first + 2 * k + 1, a1 = first + 2 * next,
            b1 = first + 2 * next + 1;
        Vector3 middle = (a + b) * 0.5f;
        // Averaging opposite corners cancels the part along the bar, leaving a purely radial
        // direction.
        Vector3 outward = (vertices_[a0] + vertices_[b1]) * 0.5f - middle;
        AddQuad(a0, a1, b1, b0, outward);
    }
}

// Each row holds its own slices vertices, poles included, so 8 slices and 4 stacks give 40
// vertices and 48 triangles.
void MeshBuilder::AddSphere(Vector3 centre, float radius, int slices, int stacks) {
    u32 first = static_cast<u32>(vertices_.size());
    for (int j = 0; j <= stacks; ++j) {
        float polar = 3.14159265359f * j / stacks;
        for (int i = 0; i < slices; ++i) {
            float around = kTwoPi * i / slices;
            Vector3 direction{std::sin(polar) * std::cos(around), std::cos(polar),
                              std::sin(polar) * std::sin(around)};
            AddVertex(centre + direction * radius);
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            int next = (i + 1) % slices;
            u32 a = first + j * slices + i, b = first + j * slices + next,
                c = first + (j + 1) * slices + next, d = first + (j + 1) * slices + i;
            Vector3 outward = vertices_[a] + vertices_[c] - centre * 2;
            // The rows at the poles collapse into one point: keep only the triangle with area.
            if (j == 0)
                AddTriangle(a, c, d, outward);
            else if (j == stacks - 1)
                AddTriangle(a, b, c, outward);
            else
                AddQuad(a, b, c, d, outward);
        }
}

// Allocates a new Mesh on each call and copies the lists, so later changes to the builder don't
// reach it.
Mesh* MeshBuilder::MakeMesh() const {
    Mesh* mesh = new Mesh(name_.c_str());
    mesh->vertexCount = static_cast<u32>(vertices_.size());
    mesh->vertices = new Vector3[vertices_.size()];
    for (size_t i = 0; i < vertices_.size(); ++i)
        mesh->vertices[i] = vertices_[i];
    mesh->faceCount = static_cast<u32>(triangles_.size());
    mesh->faces = new Face[triangles_.size()];
    for (size_t i = 0; i < triangles_.size(); ++i) {
        Face& face = mesh->faces[i];
        face.indexA = triangles_[i].a;
        face.indexB = triangles_[i].b;
        face.indexC = triangles_[i].c;
        face.edgeAB = face.edgeBC = face.edgeCA = true;
    }
    return mesh;
}

// Turns about the vertical axis through the origin, not the mesh's centre, so call it before
// Translate. At 90 degrees (1,0,0) goes to (0,0,-1).
void MeshBuilder::TurnAboutVertical(float degrees) {
    const float radians = degrees * 3.14159265f / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    for (Vector3& v : vertices_)
        v = Vector3{c * v.x + s * v.z, v.y, c * v.z - s * v.x};
}

void MeshBuilder::Translate(Vector3 offset) {
    for (Vector3& v : vertices_)
        v = v + offset;
}
