/*
 * Builds and multiplies column-major matrices: the element at (row, column) is m[column * 4 +
 * row], and points are column vectors, so in Multiply(a, b) it is b that acts first. The builders
 * start from the identity a Matrix holds by default and write the entries that differ. The
 * recorder multiplies their results onto its current matrix from the right, as OpenGL does.
 */
#include "gl/Matrix.h"

#include <cmath>

namespace gl {

void Matrix::Apply(double x, double y, double z, double out[4]) const {
    for (int r = 0; r < 4; ++r) {
        out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    }
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix p;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                // Row r of a times column c of b. The sums go to a fresh matrix, so a caller may
                // assign the product back to an operand.
                sum += a.m[k * 4 + r] * b.m[c * 4 + k];
            }
            p.m[c * 4 + r] = sum;
        }
    }
    return p;
}

Matrix Translation(double x, double y, double z) {
    Matrix t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Matrix Scaling(double x, double y, double z) {
    Matrix s;
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return s;
}

Matrix Rotation(double degrees, double x, double y, double z) {
    Matrix r;
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis gives no direction to turn about; the identity is returned before the divisions
    // below.
    if (length == 0.0) {
        return r;
    }
    x /= length;
    y /= length;
    z /= length;
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double k = 1.0 - c;
    // Laid out row by row here and stored by columns below. For 90 degrees about z, c is 0 and s
    // and k are 1, so the rows are {0, -1, 0}, {1, 0, 0}, {0, 0, 1}: the x axis turns onto y.
    const double rows[3][3] = {{x * x * k + c, x * y * k - z * s, x * z * k + y * s},
                               {y * x * k + z * s, y * y * k + c, y * z * k - x * s},
                               {x * z * k - y * s, y * z * k + x * s, z * z * k + c}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            r.m[col * 4 + row] = rows[row][col];
        }
    }
    return r;
}

Matrix OrthoMatrix(double l, double r, double b, double t, double n, double f) {
    Matrix o;
    // With l = 0 and r = 640, m[0] is 2 / 640 and m[12] is -1, so x = 0 lands on -1 and x = 640 on
    // 1.
    o.m[0] = 2.0 / (r - l);
    o.m[5] = 2.0 / (t - b);
    o.m[10] = -2.0 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

Matrix PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar) {
    Matrix p;
    // fovy is the full angle in degrees; dividing by 360 halves it and completes the change to
    // radians. 90 degrees gives f = 1 / tan(45 degrees) = 1.
    const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (zFar + zNear) / (zNear - zFar);
    // Puts the eye's -z in w for the later perspective division; m[15] is cleared below so that
    // nothing is added to it.
    p.m[11] = -1.0;
    p.m[14] = 2.0 * zFar * zNear / (zNear - zFar);
    p.m[15] = 0.0;
    return p;
}

Matrix LookAtMatrix(const double eye[3], const double centre[3], const double up[3]) {
    double f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    const auto normalise = [](double v[3]) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (n != 0.0) {
            v[0] /= n;
            v[1] /= n;
            v[2] /= n;
        }
    };
    normalise(f);
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                   f[0] * up[1] - f[1] * up[0]};
    // up need be neither of unit length nor square to f, so s is scaled here; u then has unit
    // length without it.
    normalise(s);
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};
    Matrix m;
    for (int k = 0; k < 3; ++k) {
        m.m[k * 4 + 0] = s[k];
        m.m[k * 4 + 1] = u[k];
        m.m[k * 4 + 2] = -f[k];
    }
    // The translation acts first: the eye moves to the origin before the axes are turned.
    return Multiply(m, Translation(-eye[0], -eye[1], -eye[2]));
}

} // namespace gl
