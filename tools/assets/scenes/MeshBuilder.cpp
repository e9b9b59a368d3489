#include "MeshBuilder.h"

#include <cmath>

Point3 operator+(Point3 a, Point3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point3 operator-(Point3 a, Point3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 operator*(Point3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(Point3 a, Point3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point3 CrossProduct(Point3 a, Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Point3 a) {
    return std::sqrt(Dot(a, a));
}
Point3 Normalized(Point3 a) {
    float length = Length(a);
    return length > 0 ? a * (1 / length) : a;
}

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

u32 MeshBuilder::AddVertex(Point3 p) {
    vertices_.push_back(p);
    return static_cast<u32>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(u32 a, u32 b, u32 c, Point3 outward) {
    Point3 normal = CrossProduct(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    if (Dot(normal, outward) < 0)
        triangles_.push_back({a, c, b});
    else
        triangles_.push_back({a, b, c});
}

void MeshBuilder::AddQuad(u32 a, u32 b, u32 c, u32 d, Point3 outward) {
    AddTriangle(a, b, c, outward);
    AddTriangle(a, c, d, outward);
}

void MeshBuilder::AddTube(const std::vector<Point3>& path, const std::vector<Point3>& side,
                          float radius, int sides) {
    std::vector<u32> rings;
    for (size_t i = 0; i < path.size(); ++i) {
        Point3 ahead = path[i + 1 < path.size() ? i + 1 : i];
        Point3 behind = path[i > 0 ? i - 1 : i];
        Point3 tangent = Normalized(ahead - behind);
        Point3 across = Normalized(side[i] - tangent * Dot(side[i], tangent));
        Point3 third = CrossProduct(tangent, across);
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
            Point3 middle = (path[i] + path[i + 1]) * 0.5f;
            AddQuad(a, b, c, d, vertices_[a] - middle);
        }
    // Caps: a fan around the end of the path, facing away from the tube.
    for (int end = 0; end < 2; ++end) {
        size_t i = end == 0 ? 0 : path.size() - 1;
        Point3 away = end == 0 ? path[0] - path[1] : path[i] - path[i - 1];
        u32 centre = AddVertex(path[i]);
        for (int k = 0; k < sides; ++k)
            AddTriangle(centre, rings[i] + k, rings[i] + (k + 1) % sides, away);
    }
}

void MeshBuilder::AddBar(Point3 a, Point3 b, float radius, int sides) {
    Point3 axis = Normalized(b - a);
    Point3 helper = std::fabs(axis.y) < 0.9f ? Point3{0, 1, 0} : Point3{1, 0, 0};
    Point3 across = Normalized(CrossProduct(axis, helper));
    Point3 third = CrossProduct(axis, across);
    u32 first = static_cast<u32>(vertices_.size());
    for (int k = 0; k < sides; ++k) {
        float angle = kTwoPi * k / sides;
        Point3 offset = (across * std::cos(angle) + third * std::sin(angle)) * radius;
        AddVertex(a + offset);
        AddVertex(b + offset);
    }
    for (int k = 0; k < sides; ++k) {
        int next = (k + 1) % sides;
        u32 a0 = first + 2 * k, b0 = first + 2 * k + 1, a1 = first + 2 * next,
            b1 = first + 2 * next + 1;
        Point3 middle = (a + b) * 0.5f;
        Point3 outward = (vertices_[a0] + vertices_[b1]) * 0.5f - middle;
        AddQuad(a0, a1, b1, b0, outward);
    }
}

void MeshBuilder::AddSphere(Point3 centre, float radius, int slices, int stacks) {
    u32 first = static_cast<u32>(vertices_.size());
    for (int j = 0; j <= stacks; ++j) {
        float polar = 3.14159265359f * j / stacks;
        for (int i = 0; i < slices; ++i) {
            float around = kTwoPi * i / slices;
            Point3 direction{std::sin(polar) * std::cos(around), std::cos(polar),
                             std::sin(polar) * std::sin(around)};
            AddVertex(centre + direction * radius);
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            int next = (i + 1) % slices;
            u32 a = first + j * slices + i, b = first + j * slices + next,
                c = first + (j + 1) * slices + next, d = first + (j + 1) * slices + i;
            Point3 outward = vertices_[a] + vertices_[c] - centre * 2;
            // The rows at the poles collapse into one point: keep only the triangle with area.
            if (j == 0)
                AddTriangle(a, c, d, outward);
            else if (j == stacks - 1)
                AddTriangle(a, b, c, outward);
            else
                AddQuad(a, b, c, d, outward);
        }
}

void MeshBuilder::Translate(Point3 offset) {
    for (Point3& v : vertices_)
        v = v + offset;
}
