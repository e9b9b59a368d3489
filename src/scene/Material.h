#pragma once

#include "base/IntTypes.h"
#include "scene/Vector3.h"

// Surface colours and, when textured, a picture of 4 bytes per pixel in the
// order red, green, blue, alpha.
class Material {
public:
    static constexpr int kNameSize = 768;

    Material();
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    u16 width = 0;
    u16 height = 0;
    u8* pixels = nullptr; // owned, new[]
    char name[kNameSize] = {};
    u16 textureSlot = 0;         // assigned by the renderer
    Vector3* diffuse = nullptr;  // owned
    Vector3* specular = nullptr; // owned
    float shininess = 0.0f;
    Material* next = nullptr;
    bool textured = false;
};
