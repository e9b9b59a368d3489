#include "scene/Matrix4.h"

#include "scene/ScalarMath.h"
#include "scene/SceneFileIo.h"

Matrix4::Matrix4() {
    SetIdentity();
}

void Matrix4::SetIdentity() {
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void Matrix4::SetPosition(float x, float y, float z) {
    m[3] = x;
    m[7] = y;
    m[11] = z;
}

void Matrix4::TranslateWorld(float x, float y, float z) {
    m[3] += x;
    m[7] += y;
    m[11] += z;
}

void Matrix4::TranslateLocal(float x, float y, float z) {
    m[3] += x * m[0] + y * m[1] + z * m[2];
    m[7] += x * m[4] + y * m[5] + z * m[6];
    m[11] += x * m[8] + y * m[9] + z * m[10];
}

namespace {

// Replaces columns a and b of rows 0 to 2 with (cs * a + sn * b, cs * b - sn * a)
// and resets row 3. The result is built in an identity matrix and copied back, so
// the two untouched columns come over unchanged.
void TurnColumns(Matrix4& frame, int a, int b, float cs, float sn) {
    Matrix4 turned;
    for (int row = 0; row < 3; ++row) {
        const float* in = &frame.m[4 * row];
        float* out = &turned.m[4 * row];
        for (int column = 0; column < 4; ++column) {
            out[column] = in[column];
        }
        out[a] = cs * in[a] + sn * in[b];
        out[b] = cs * in[b] - sn * in[a];
    }
    frame.Assign(turned);
}

} // namespace

void Matrix4::RotateX(float a) {
    // column1 = cs*c1 - sn*c2, column2 = sn*c1 + cs*c2: the pair (2, 1) in TurnColumns form.
    TurnColumns(*this, 2, 1, Cos(a), Sin(a));
}

void Matrix4::RotateY(float a) {
    TurnColumns(*this, 0, 2, Cos(a), Sin(a));
}

void Matrix4::RotateZ(float a) {
    TurnColumns(*this, 0, 1, Cos(a), Sin(a));
}

void Matrix4::Rotate(float ax, float ay, float az) {
    RotateX(ax);
    RotateY(ay);
    RotateZ(az);
}

void Matrix4::SetRotation(float ax, float ay, float az) {
    SetIdentity();
    Rotate(ax, ay, az);
}

void Matrix4::LookAt(Vector3 position, Vector3 target, float roll) {
    SetIdentity();
    SetPosition(position.x, position.y, position.z);

    Vector3 forward = target - position;
    forward.Normalize();
    m[2] = forward.x;
    m[6] = forward.y;
    m[10] = forward.z;

    // World up with its part along the viewing direction removed.
    Vector3 up(-forward.y * forward.x, 1.0f - forward.y * forward.y, -forward.y * forward.z);
    up.Normalize();
    m[1] = up.x;
    m[5] = up.y;
    m[9] = up.z;

    m[0] = m[5] * m[10] - m[6] * m[9];
    m[4] = m[2] * m[9] - m[1] * m[10];
    m[8] = m[1] * m[6] - m[2] * m[5];

    RotateZ(roll);
}

Matrix4 Matrix4::Assign(const Matrix4& other) {
    for (int i = 0; i < 16; ++i) {
        m[i] = other.m[i];
    }
    return *this;
}

void Matrix4::Read(std::FILE* file) {
    for (int column = 0; column < 4; ++column) {
        ReadVec3(file, m[column], m[4 + column], m[8 + column]);
    }
}
