#pragma once

// A point, direction or colour of three floats, stored in files in the order x, y, z.
class Vector3 {
public:
    Vector3() = default;
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    // Divides by the length; a vector of length exactly 0 becomes (1, 1, 1), which
    // keeps unused vertices and degenerate faces from producing NaNs downstream.
    void Normalize();
    void Cross(const Vector3& a, const Vector3& b);         // this = a x b
    void SetDifference(const Vector3& a, const Vector3& b); // this = b - a
    // The unit normal of the triangle p0, p1, p2: (p1 - p0) x (p2 - p0), normalised.
    void TriangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2);

    Vector3 operator+(Vector3 v) const { return Vector3(x + v.x, y + v.y, z + v.z); }
    Vector3 operator-(Vector3 v) const { return Vector3(x - v.x, y - v.y, z - v.z); }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
