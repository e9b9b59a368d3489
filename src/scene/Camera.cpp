/*
 * Movement and turns accumulate in the owned matrix, and ApplyView turns its eye and viewing
 * columns into a GL view.
 */
#include "scene/Camera.h"

#include "gl/Gl.h"

#include "scene/SceneName.h"

Camera::Camera(const char* name) : frame(new Matrix4()) {
    CopySceneName(this->name, sizeof this->name, name);
    Reset();
}

Camera::~Camera() {
    delete frame;
}

void Camera::Reset() {
    roll = 0.0f;
    frame->LookAt(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f), 0.0f);
}

void Camera::Move(float x, float y, float z) {
    frame->TranslateLocal(x, y, z);
}

void Camera::Rotate(float ax, float ay, float az) {
    // Each turn acts on the axes left by the one before, so the order matters.
    frame->RotateX(ax);
    frame->RotateY(ay);
    frame->RotateZ(az);
    roll += az;
}

void Camera::Roll(float a) {
    roll += a;
    frame->RotateZ(a);
}

void Camera::ApplyView() {
    const float* m = frame->m;
    double eyeX = m[3];
    double eyeY = m[7];
    double eyeZ = m[11];
    gl::LoadIdentity();
    // The target is the eye plus the viewing direction, as LookAt takes a point.
    glu::LookAt(eyeX, eyeY, eyeZ, eyeX + m[2], eyeY + m[6], eyeZ + m[10], 0.0, 1.0, 0.0);
}
