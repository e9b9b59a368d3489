#pragma once

#include <cstdio>

#include "scene/Scene.h"

// Writes a scene as a scene file that SceneReader reads back into the same scene:
// lists are written tail first (the reader pushes at the front), vertices in world
// coordinates in the file's axes (the reader re-centres each mesh on its centroid),
// a spot light's direction as the target one unit along it. What the file format
// has no place for is not written: mesh rotation, scale and visibility, disabled
// state of lights, materials. Returns false when a face index does not fit the
// file's 16 bits or the stream reports an error.
bool WriteScene(std::FILE* file, const Scene& scene);
