/*
 * Builds the fixed-function transforms and multiplies each onto the right of the caller's matrix,
 * so the newest transform is the first to reach a point. Ortho, Frustum, Rotate and the GLU pair
 * fill a temporary and go through Multiply, while Translate and Scale update the affected columns
 * in place. Degenerate arguments leave the matrix as it was. The remaining functions carry points,
 * directions and normals through the finished matrices.
 */
#include "gl/es2/Es2Matrix.h"

#include <cmath>
#include <cstring>

namespace es2 {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

Matrix Matrix::Identity() {
    Matrix identity{};
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0f;
    return identity;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    // The result is built apart from both inputs, so callers can write matrix = Multiply(matrix,
    // r).
    Matrix product{};
    for (int row = 0; row < 4; ++row) {
        const float a0 = a.at(row, 0);
        const float a1 = a.at(row, 1);
        const float a2 = a.at(row, 2);
        const float a3 = a.at(row, 3);
        for (int column = 0; column < 4; ++column) {
            product.at(row, column) = a0 * b.at(0, column) + a1 * b.at(1, column) +
                                      a2 * b.at(2, column) + a3 * b.at(3, column);
        }
    }
    return product;
}

void Translate(Matrix& matrix, float x, float y, float z) {
    float* m = matrix.m;
    // Multiplying by a translation changes only the last column, and each line reads its own old
    // element last. From identity, (2, 3, 4) gives m[12] = 2, m[13] = 3, m[14] = 4.
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
}

void Scale(Matrix& matrix, float x, float y, float z) {
    float* m = matrix.m;
    for (int row = 0; row < 4; ++row) {
        // Scaling on the right multiplies whole columns, so the translation in m[12] to m[15]
        // stays as it is.
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

void Rotate(Matrix& matrix, float degrees, float x, float y, float z) {
    // The angle is worked out in double because kPi is one, and only the sine and cosine are
    // narrowed.
    const float s = float(std::sin(degrees * kPi / 180.0));
    const float c = float(std::cos(degrees * kPi / 180.0));
    Matrix r = Matrix::Identity();
    // Rotations about one axis get their exact sines and cosines.
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        r.at(0, 0) = c;
        r.at(1, 1) = c;
        // Only the sign of the axis matters here, so (0, 0, -2) turns like (0, 0, -1) with no
        // division. For 90 degrees about +z, s = 1 makes element (1, 0) equal 1, which takes the x
        // axis to the y axis.
        r.at(0, 1) = z < 0.0f ? s : -s;
        r.at(1, 0) = z < 0.0f ? -s : s;
    } else if (x == 0.0f && z == 0.0f && y != 0.0f) {
        r.at(0, 0) = c;
        r.at(2, 2) = c;
        r.at(0, 2) = y < 0.0f ? -s : s;
        r.at(2, 0) = y < 0.0f ? s : -s;
    } else if (y == 0.0f && z == 0.0f && x != 0.0f) {
        r.at(1, 1) = c;
        r.at(2, 2) = c;
        r.at(1, 2) = x < 0.0f ? s : -s;
        r.at(2, 1) = x < 0.0f ? -s : s;
    } else {
        const float magnitude = std::sqrt(x * x + y * y + z * z);
        // An axis this short has no usable direction, so nothing is applied. The zero axis ends up
        // here too, since each branch above needs one non-zero component.
        if (magnitude <= 1.0e-4f) {
            return;
        }
        x /= magnitude;
        y /= magnitude;
        z /= magnitude;
        const float xx = x * x, yy = y * y, zz = z * z;
        const float xy = x * y, yz = y * z, zx = z * x;
        const float xs = x * s, ys = y * s, zs = z * s;
        const float oneC = 1.0f - c;
        // The axis-angle formula: (1 - c) times the products of the unit axis, plus c on the
        // diagonal and plus or minus s times the remaining axis component elsewhere. It holds only
        // for a unit axis, hence the division above.
        r.at(0, 0) = oneC * xx + c;
        r.at(0, 1) = oneC * xy - zs;
        r.at(0, 2) = oneC * zx + ys;
        r.at(1, 0) = oneC * xy + zs;
        r.at(1, 1) = oneC * yy + c;
        r.at(1, 2) = oneC * yz - xs;
        r.at(2, 0) = oneC * zx - ys;
        r.at(2, 1) = oneC * yz + xs;
        r.at(2, 2) = oneC * zz + c;
    }
    matrix = Multiply(matrix, r);
}

void MultiplyBy(Matrix& matrix, const double* columnMajor) {
    Matrix b{};
    for (int i = 0; i < 16; ++i) {
        // Values are narrowed before multiplying, so the product itself is in single precision.
        b.m[i] = float(columnMajor[i]);
    }
    matrix = Multiply(matrix, b);
}

void MultiplyBy(Matrix& matrix, const float* columnMajor) {
    Matrix b{};
    std::memcpy(b.m, columnMajor, sizeof b.m);
    matrix = Multiply(matrix, b);
}

void Ortho(Matrix& matrix, double leftD, double rightD, double bottomD, double topD, double nearD,
           double farD) {
    const float left = float(leftD), right = float(rightD);
    const float bottom = float(bottomD), top = float(topD);
    const float nearVal = float(nearD), farVal = float(farD);
    // Compared after narrowing, so two doubles that round to the same float also count as equal
    // and cannot cause a division by zero.
    if (left == right || bottom == top || nearVal == farVal) {
        return;
    }
    Matrix o = Matrix::Identity();
    // Maps each range onto -1 to 1. With left 0 and right 800 the scale is 0.0025 and the offset
    // -1, so x = 800 gives 2 - 1 = 1.
    o.at(0, 0) = 2.0f / (right - left);
    o.at(0, 3) = -(right + left) / (right - left);
    o.at(1, 1) = 2.0f / (top - bottom);
    o.at(1, 3) = -(top + bottom) / (top - bottom);
    o.at(2, 2) = -2.0f / (farVal - nearVal);
    o.at(2, 3) = -(farVal + nearVal) / (farVal - nearVal);
    matrix = Multiply(matrix, o);
}

void Frustum(Matrix& matrix, double leftD, double rightD, double bottomD, double topD, double nearD,
             double farD) {
    const float left = float(leftD), right = float(rightD);
    const float bottom = float(bottomD), top = float(topD);
    const float nearVal = float(nearD), farVal = float(farD);
    // Both distances must be positive, which Ortho does not ask for.
    if (nearVal <= 0.0f || farVal <= 0.0f || left == right || bottom == top || nearVal == farVal) {
        return;
    }
    Matrix f{};
    f.at(0, 0) = 2.0f * nearVal / (right - left);
    f.at(0, 2) = (right + left) / (right - left);
    f.at(1, 1) = 2.0f * nearVal / (top - bottom);
    f.at(1, 2) = (top + bottom) / (top - bottom);
    f.at(2, 2) = -(farVal + nearVal) / (farVal - nearVal);
    f.at(2, 3) = -(2.0f * farVal * nearVal) / (farVal - nearVal);
    // Puts -z into w, so the later division by w shrinks what is far away. With near 1 and far 3
    // the depth row is -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    f.at(3, 2) = -1.0f;
    matrix = Multiply(matrix, f);
}

void Perspective(Matrix& matrix, double fovy, double aspect, double zNear, double zFar) {
    // fovy is the full vertical angle in degrees, halved here: 90 gives 45 and a cotangent of 1.
    const double radians = fovy / 2 * kPi / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // Any of these being zero would divide by zero below. The signs of zNear and zFar are not
    // checked, unlike in Frustum.
    if (deltaZ == 0 || sine == 0 || aspect == 0) {
        return;
    }
    const double cotangent = std::cos(radians) / sine;
    double p[16] = {};
    p[0] = cotangent / aspect;
    p[5] = cotangent;
    p[10] = -(zFar + zNear) / deltaZ;
    p[11] = -1;
    p[14] = -2 * zNear * zFar / deltaZ;
    MultiplyBy(matrix, p);
}

namespace {

bool Normalize(float v[3]) {
    const float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector has no direction; it is left untouched and the caller is told.
    if (r == 0.0f) {
        return false;
    }
    v[0] /= r;
    v[1] /= r;
    v[2] /= r;
    return true;
}

// out must not overlap a or b, as their elements are still read after the first write.
void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

void LookAt(Matrix& matrix, double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
            double centerZ, double upX, double upY, double upZ) {
    // The difference is taken in double and then narrowed, which keeps a short distance between
    // two large coordinates.
    float forward[3] = {float(centerX - eyeX), float(centerY - eyeY), float(centerZ - eyeZ)};
    float up[3] = {float(upX), float(upY), float(upZ)};
    if (!Normalize(forward)) {
        return;
    }
    float side[3];
    Cross(forward, up, side);
    // The cross product is zero when up is zero or lies along the view direction, and then no view
    // can be built.
    if (!Normalize(side)) {
        return;
    }
    // Replaces the caller's up with one at right angles to both other axes. It needs no
    // normalizing, since side and forward are perpendicular unit vectors.
    Cross(side, forward, up);
    float m[16] = {};
    // The axes form the rows, so the matrix turns world directions into eye ones, with -forward as
    // the eye's z axis.
    m[0] = side[0];
    m[4] = side[1];
    m[8] = side[2];
    m[1] = up[0];
    m[5] = up[1];
    m[9] = up[2];
    m[2] = -forward[0];
    m[6] = -forward[1];
    m[10] = -forward[2];
    m[15] = 1.0f;
    MultiplyBy(matrix, m);
    // Applied after the rotation so that it acts on a point first, moving the eye to the origin.
    // An eye at (0, 0, 5) looking at the origin puts the origin at z = -5.
    Translate(matrix, float(-eyeX), float(-eyeY), float(-eyeZ));
}

void TransformPoint(const Matrix& matrix, const float in[4], float out[4]) {
    const float* m = matrix.m;
    for (int row = 0; row < 4; ++row) {
        // in and out must be different arrays, because every row reads all of in after earlier
        // rows have been written.
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    }
}

void TransformDirection(const Matrix& matrix, const float in[3], float out[3]) {
    const float* m = matrix.m;
    for (int row = 0; row < 3; ++row) {
        // The last column is left out, so translation does not affect a direction.
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2];
    }
}

NormalMatrix NormalMatrixOf(const Matrix& modelview) {
    // Inverse of the upper 3 x 3 by cofactors, in double, then transposed.
    double a[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Only the upper 3 x 3 is taken, as translation does not turn normals.
            a[r][c] = modelview.at(r, c);
        }
    }
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    NormalMatrix n{};
    // Without an inverse the zero matrix is returned, and every normal sent through it becomes
    // zero.
    if (det == 0.0) {
        return n;
    }
    // inverse(r, c) = cofactor(c, r) / det; its transpose is cofactor(r, c) / det.
    const double cof[3][3] = {
        {c00, c01, c02},
        {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
         a[0][1] * a[2][0] - a[0][0] * a[2][1]},
        {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
         a[0][0] * a[1][1] - a[0][1] * a[1][0]},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // With a scale of (2, 1, 1), det is 2 and the first element is 1 / 2, so normals
            // shrink along x where the surface stretches and stay perpendicular to it. Lengths are
            // not restored to 1.
            n.m[r * 3 + c] = float(cof[r][c] / det);
        }
    }
    return n;
}

void TransformNormal(const NormalMatrix& matrix, const float in[3], float out[3]) {
    const float* m = matrix.m;
    for (int row = 0; row < 3; ++row) {
        out[row] = m[row * 3] * in[0] + m[row * 3 + 1] * in[1] + m[row * 3 + 2] * in[2];
    }
}

} // namespace es2
