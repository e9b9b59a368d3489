#pragma once

#include "base/IntTypes.h"

class Scene;

// How the show's parts show their scene files: the parts place their meshes from it,
// and whoever draws a scene file outside the show (the maker's tool, the asset tests)
// draws it as the part does.
struct SceneLook {
    const char* file;      // the path the part opens
    const u8* environment; // the stored script sphere-mapped over the scene
    // Whether the renderer's lights light it: the DNA part draws with the lighting the
    // renderer turns on; the logo part turns it off before the cube part.
    bool lit;
    float moveX, moveY, moveZ; // added to the first mesh's position after loading
    // The far plane of the 45 degree 4:3 projection the part's first frame draws the
    // scene under (the DNA part draws its first under the title part's).
    double farPlane;
};

extern const SceneLook kDnaSceneLook;
extern const SceneLook kCubeSceneLook;

// The look of a scene file by its name (dna.svx, cubo.svx, wherever it lies), or null
// for a file no part shows.
const SceneLook* FindSceneLook(const char* path);

// The part's move of the scene's first mesh after loading; nothing without a mesh.
void PlaceSceneMesh(Scene* scene, const SceneLook& look);
