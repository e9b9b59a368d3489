#pragma once

// The programs of the pipeline, GLSL ES 1.00 (so WebGL 1 too), one per set of
// features a batch uses, made from one source with #defines: with only the
// lights that are on, each of its kind, the vertex shader does no more than the
// fixed-function pipeline does for the same state. Positions and normals arrive
// in eye space (the modelview is applied on the CPU, so a change of it does not
// end a batch); the vertex shader lights each vertex as the fixed-function
// pipeline does, makes sphere-map coordinates and the fog distance; the
// fragment shader modulates by the texture and fogs.

#include <cstdint>
#include <string>

namespace es2 {

constexpr int kMaxLights = 8;

enum class LightKind : std::uint32_t { Off = 0, Directional = 1, Positional = 2, Spot = 3 };

// What a program is made for, packed into one word.
struct ProgramFeatures {
    LightKind lights[kMaxLights] = {}; // the lights in use, in slot order, then Off
    bool lighting = false;
    bool sphereS = false;
    bool sphereT = false;
    int fogMode = 0; // 0 off, 1 linear, 2 exp, 3 exp2
    bool texturing = false;

    std::uint32_t Key() const;
};

std::string VertexShaderSource(const ProgramFeatures& features);
std::string FragmentShaderSource(const ProgramFeatures& features);

} // namespace es2
