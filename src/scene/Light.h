#pragma once

#include "base/IntTypes.h"
#include "scene/SceneFileIo.h"
#include "scene/Vector3.h"

// An omni or spot light. Its position and colour are allocated with it; a spot
// light also has a unit direction.
class Light {
public:
    explicit Light(const char* name);
    ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    char name[kSceneNameSize];
    Vector3* position = new Vector3(); // owned, world coordinates
    Vector3* direction = nullptr;      // owned; null for an omni light
    bool enabled = true;
    Vector3* color = new Vector3(); // owned, diffuse colour 0 to 1
    bool spot = false;
    float cutoff = 0.0f; // spot cut-off angle, degrees
    u16 slot = 0;        // assigned by the renderer
    Light* next = nullptr;
};
