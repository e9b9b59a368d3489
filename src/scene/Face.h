#pragma once

#include "base/IntTypes.h"

class Material;

// One triangle of a mesh: three vertex indices, which of its edges the line modes
// draw, and its material (null: the renderer's default material).
struct Face {
    u32 indexA = 0;
    u32 indexB = 0;
    u32 indexC = 0;
    bool edgeCA = false;
    bool edgeBC = false;
    bool edgeAB = false;
    Material* material = nullptr;
};
