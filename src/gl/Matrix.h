#pragma once

// A 4 x 4 matrix as OpenGL lays it out (column after column), worked in double
// precision: what the recorder believes the stacks hold. The driver's own
// single-precision matrices may differ in the last bits.
namespace gl {

struct Matrix {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double operator[](int k) const { return m[k]; }
    // The point (x, y, z, 1) carried through the matrix; w in out[3].
    void Apply(double x, double y, double z, double out[4]) const;
};

Matrix Multiply(const Matrix& a, const Matrix& b); // a * b
Matrix Translation(double x, double y, double z);
Matrix Scaling(double x, double y, double z);
Matrix Rotation(double degrees, double x, double y, double z);
Matrix OrthoMatrix(double l, double r, double b, double t, double n, double f);
Matrix PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar);
Matrix LookAtMatrix(const double eye[3], const double centre[3], const double up[3]);

} // namespace gl
