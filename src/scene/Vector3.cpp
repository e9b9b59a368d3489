/*
 * Vector operations that overwrite the vector they are called on, with TriangleNormal built from
 * the other three.
 */
#include "scene/Vector3.h"

#include "scene/ScalarMath.h"

void Vector3::Normalize() {
    float length = Sqrt(x * x + y * y + z * z);
    if (length == 0.0f) {
        x = y = z = 1.0f;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
}

void Vector3::Cross(const Vector3& a, const Vector3& b) {
    // Computed into locals first: a or b may be this vector.
    float cx = a.y * b.z - a.z * b.y;
    float cy = a.z * b.x - a.x * b.z;
    float cz = a.x * b.y - a.y * b.x;
    x = cx;
    y = cy;
    z = cz;
}

void Vector3::SetDifference(const Vector3& a, const Vector3& b) {
    x = b.x - a.x;
    y = b.y - a.y;
    z = b.z - a.z;
}

void Vector3::TriangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    Vector3 edge1;
    Vector3 edge2;
    edge1.SetDifference(p0, p1);
    edge2.SetDifference(p0, p2);
    // The corners are no longer needed here, so one may be this vector. Corners (0,0,0), (1,0,0),
    // (0,1,0) give (0,0,1); swapping the last two flips the sign.
    Cross(edge1, edge2);
    Normalize();
}
