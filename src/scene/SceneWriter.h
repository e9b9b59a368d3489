#pragma once

#include <cstdio>
#include <map>

#include "scene/Scene.h"

// What a scene file holds that a Scene does not keep, for a writer that must lay a file
// out in a given way. The defaults are WriteScene's own choices.
struct SceneWriteOptions {
    // Global info, lights, cameras, then meshes, instead of global info, meshes, lights,
    // cameras.
    bool meshesLast = false;
    // The point a spot light is stored as aiming at (the reader keeps only the direction
    // towards it); a spot without an entry aims one unit along its direction.
    std::map<const Light*, Vector3> spotTargets;
    // The point a camera looks at, stored in the three floats after its frame, which the
    // reader skips; zeros for a camera without an entry.
    std::map<const Camera*, Vector3> cameraTargets;
};

// Writes a scene as a scene file that SceneReader reads back into the same scene:
// lists are written tail first (the reader pushes at the front), vertices in world
// coordinates in the file's axes (the reader re-centres each mesh on its centroid).
// What the file format has no place for is not written: mesh rotation, scale and
// visibility, disabled state of lights, materials. Returns false when a face index does
// not fit the file's 16 bits or the stream reports an error.
bool WriteScene(std::FILE* file, const Scene& scene, const SceneWriteOptions& options = {});
