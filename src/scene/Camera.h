#pragma once

#include "scene/Matrix4.h"
#include "scene/SceneFileIo.h"

// A viewpoint: a frame whose column 3 is the eye and column 2 the viewing
// direction, a vertical field of view in degrees and the clipping distances.
class Camera {
public:
    explicit Camera(const char* name);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Back to the origin, looking along -Z, no roll.
    void Reset();
    // Moves along the camera's own axes.
    void Move(float x, float y, float z);
    // Turns about the camera's own X, Y and Z axes in that order (radians).
    void Rotate(float ax, float ay, float az);
    void Roll(float a);
    // Loads identity into the current GL matrix, then the view from the eye along
    // column 2 with world up (0, 1, 0); the other columns and roll do not enter it.
    void ApplyView();

    char name[kSceneNameSize];
    float roll = 0.0f; // radians
    float fov = 0.0f;  // degrees
    float nearPlane = 5.0f;
    float farPlane = 1000.0f;
    Matrix4* frame = nullptr; // owned
    Camera* next = nullptr;
};
