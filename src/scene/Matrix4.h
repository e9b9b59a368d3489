#pragma once

#include <cstdio>

#include "scene/Vector3.h"

// A 4 x 4 affine frame in row-major order: element (row r, column c) is m[4r + c].
// Columns 0, 1, 2 are the frame's X, Y (up) and Z (viewing) axes in world
// coordinates, column 3 its position, row 3 is 0, 0, 0, 1.
class Matrix4 {
public:
    Matrix4(); // identity

    void SetIdentity();
    void SetPosition(float x, float y, float z);
    void TranslateWorld(float x, float y, float z);
    // Moves along the frame's own axes.
    void TranslateLocal(float x, float y, float z);
    // Turns the frame about one of its own axes (radians).
    void RotateX(float a);
    void RotateY(float a);
    void RotateZ(float a);
    void Rotate(float ax, float ay, float az); // X, then Y, then Z
    void SetRotation(float ax, float ay, float az);
    // Rebuilds the frame at position, viewing towards target with world up (0, 1, 0),
    // then turned by roll radians about its viewing axis. A target straight above or
    // below the position leaves the up axis undefined (it normalises to (1, 1, 1)).
    void LookAt(Vector3 position, Vector3 target, float roll);
    Matrix4 Assign(const Matrix4& other);
    // Reads four vectors of three little-endian floats into columns 0, 1, 2 and 3;
    // row 3 keeps its values.
    void Read(std::FILE* file);

    float m[16];
};
