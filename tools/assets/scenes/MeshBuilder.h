#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"

// Geometry in the engine's axes (y up), built from simple shapes. Every triangle is wound
// counter-clockwise as seen from outside its shape, since the show culls back faces.
struct Point3 {
    float x = 0, y = 0, z = 0;
};

Point3 operator+(Point3 a, Point3 b);
Point3 operator-(Point3 a, Point3 b);
Point3 operator*(Point3 a, float s);
float Dot(Point3 a, Point3 b);
Point3 CrossProduct(Point3 a, Point3 b);
Point3 Normalized(Point3 a);
float Length(Point3 a);

struct Triangle {
    u32 a = 0, b = 0, c = 0;
};

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::vector<Point3>& Vertices() const { return vertices_; }
    const std::vector<Triangle>& Triangles() const { return triangles_; }

    u32 AddVertex(Point3 p);
    // Adds the triangle wound so that its normal points along `outward`.
    void AddTriangle(u32 a, u32 b, u32 c, Point3 outward);
    // A quad as two triangles (corners in order around it), facing along `outward`.
    void AddQuad(u32 a, u32 b, u32 c, u32 d, Point3 outward);

    // A round tube along a path, closed by flat caps at both ends. The rings are
    // oriented by `side`, a direction that must never be parallel to the path.
    void AddTube(const std::vector<Point3>& path, const std::vector<Point3>& side, float radius,
                 int sides);
    // A straight round bar from a to b, open at both ends (they sit inside other shapes).
    void AddBar(Point3 a, Point3 b, float radius, int sides);
    void AddSphere(Point3 centre, float radius, int slices, int stacks);

    // Moves every vertex by offset.
    void Translate(Point3 offset);

private:
    std::string name_;
    std::vector<Point3> vertices_;
    std::vector<Triangle> triangles_;
};
