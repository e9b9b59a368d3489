#pragma once

// 4 x 4 matrices in single precision, column-major as GL keeps them, with the
// products the fixed-function calls build: the same constructions and the same
// order of float operations as a GL 1.x driver, so that the positions the
// pipeline computes round as the driver's do.

namespace es2 {

struct Matrix {
    float m[16]; // column-major: element (row r, column c) is m[c * 4 + r]

    static Matrix Identity();
    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
};

// The product a * b: b applied to a point first, then a.
Matrix Multiply(const Matrix& a, const Matrix& b);

void Translate(Matrix& matrix, float x, float y, float z);
void Scale(Matrix& matrix, float x, float y, float z);
void Rotate(Matrix& matrix, float degrees, float x, float y, float z);
void MultiplyBy(Matrix& matrix, const double* columnMajor);
void MultiplyBy(Matrix& matrix, const float* columnMajor);
void Ortho(Matrix& matrix, double left, double right, double bottom, double top, double nearVal,
           double farVal);
void Frustum(Matrix& matrix, double left, double right, double bottom, double top, double nearVal,
             double farVal);
// The GLU constructions, multiplied onto the matrix as GLU multiplies them.
void Perspective(Matrix& matrix, double fovy, double aspect, double zNear, double zFar);
void LookAt(Matrix& matrix, double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
            double centerZ, double upX, double upY, double upZ);

// The point (x, y, z, w) through the matrix.
void TransformPoint(const Matrix& matrix, const float in[4], float out[4]);
// A direction through the upper 3 x 3 of the matrix.
void TransformDirection(const Matrix& matrix, const float in[3], float out[3]);

// The matrix that takes normals to eye space: the transposed inverse of the upper
// 3 x 3, stored so that NormalTransform applies it. A singular matrix gives zero.
struct NormalMatrix {
    float m[9]; // row-major
};
NormalMatrix NormalMatrixOf(const Matrix& modelview);
void TransformNormal(const NormalMatrix& matrix, const float in[3], float out[3]);

} // namespace es2
