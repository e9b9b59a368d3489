#pragma once

#include "base/IntTypes.h"
#include "scene/Scene.h"
#include "scene/Vector3.h"

// The scenes drawn together, in the order they were added. Owns them.
class SceneList {
public:
    SceneList();
    ~SceneList();
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    // Appends at the tail and adds the scene's light and texture counts (8-bit sums).
    void AddScene(Scene* scene);

    Scene* first = nullptr;
    Scene* last = nullptr;
    Vector3* ambient = nullptr; // owned; used when no scene has an ambient colour
    u8 lightCount = 0;
    u8 textureCount = 0;
};
