#pragma once

#include "base/IntTypes.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/Mesh.h"
#include "scene/Vector3.h"

// The content of one scene file. Owns everything in its lists; every Add pushes
// at the front, so a list is walked in the reverse order of adding.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void AddMesh(Mesh* mesh);
    void AddCamera(Camera* camera);
    // Counts the light in lightCount only when it is enabled.
    void AddLight(Light* light);
    void AddMaterial(Material* material);

    Vector3* ambient = nullptr;    // owned
    Vector3* background = nullptr; // owned
    Light* lights = nullptr;
    Mesh* meshes = nullptr;
    Material* materials = nullptr;
    Camera* cameras = nullptr;
    u8 lightCount = 0;
    u8 textureCount = 0;
    bool enabled = true;
    Scene* next = nullptr;
};
