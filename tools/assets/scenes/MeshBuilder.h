#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "scene/Mesh.h"
#include "scene/Vector3.h"

// The arithmetic the shapes need beyond Vector3's own.
Vector3 operator*(Vector3 a, float s);
float Dot(Vector3 a, Vector3 b);
Vector3 CrossProduct(Vector3 a, Vector3 b);
// Scaled by the reciprocal of the length (a zero vector stays zero), unlike
// Vector3::Normalize, which divides: the data files were made with this one.
Vector3 Normalized(Vector3 a);
float Length(Vector3 a);

struct Triangle {
    u32 a = 0, b = 0, c = 0;
};

// Geometry in the engine's axes (y up), built from simple shapes. Every triangle is wound
// counter-clockwise as seen from outside its shape, since the show culls back faces.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Triangle>& Triangles() const { return triangles_; }
    // The shape as a scene mesh: the vertices where they are (position zero), every
    // triangle's edges drawn in the line modes.
    Mesh* MakeMesh() const;

    u32 AddVertex(Vector3 p);
    // Adds the triangle wound so that its normal points along `outward`.
    void AddTriangle(u32 a, u32 b, u32 c, Vector3 outward);
    // A quad as two triangles (corners in order around it), facing along `outward`.
    void AddQuad(u32 a, u32 b, u32 c, u32 d, Vector3 outward);

    // A round tube along a path, closed by flat caps at both ends. The rings are
    // oriented by `side`, a direction that must never be parallel to the path.
    void AddTube(const std::vector<Vector3>& path, const std::vector<Vector3>& side, float radius,
                 int sides);
    // A straight round bar from a to b, open at both ends (they sit inside other shapes).
    void AddBar(Vector3 a, Vector3 b, float radius, int sides);
    void AddSphere(Vector3 centre, float radius, int slices, int stacks);

    // Turns every vertex about the vertical axis through the origin, the way the
    // renderer's rotation about y turns a mesh (positive degrees take +x towards -z).
    void TurnAboutVertical(float degrees);
    // Moves every vertex by offset.
    void Translate(Vector3 offset);

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Triangle> triangles_;
};
