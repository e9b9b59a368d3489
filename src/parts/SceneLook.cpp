#include "parts/SceneLook.h"

#include <cstring>
#include <initializer_list>

#include "scene/Scene.h"
#include "texture/StoredScripts.h"

// The file keeps the helix this far back from where it is shown.
const SceneLook kDnaSceneLook = {
    "data/dna.svx", RedWarpedPlasmaScript, true, -170.0f, 0.0f, 1100.0f, 900.0,
};

const SceneLook kCubeSceneLook = {
    "data/cubo.svx", GreyWhitePlasmaScript, false, 25.0f, 250.0f, 600.0f, 300.0,
};

namespace {

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

} // namespace

const SceneLook* FindSceneLook(const char* path) {
    for (const SceneLook* look : {&kDnaSceneLook, &kCubeSceneLook}) {
        if (std::strcmp(BaseName(path), BaseName(look->file)) == 0) {
            return look;
        }
    }
    return nullptr;
}

void PlaceSceneMesh(Scene* scene, const SceneLook& look) {
    Mesh* mesh = scene != nullptr ? scene->meshes : nullptr;
    if (mesh == nullptr) {
        return;
    }
    // Only the axes the part moves along are touched, as the part touches them.
    Vector3& position = *mesh->position;
    if (look.moveX != 0.0f) {
        position.x += look.moveX;
    }
    if (look.moveY != 0.0f) {
        position.y += look.moveY;
    }
    if (look.moveZ != 0.0f) {
        position.z += look.moveZ;
    }
}
