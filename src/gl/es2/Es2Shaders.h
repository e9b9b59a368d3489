#pragma once

// The one program of the pipeline, GLSL ES 1.00 (so WebGL 1 too). Positions and
// normals arrive in eye space (the modelview is applied on the CPU, so a change
// of it does not end a batch); the vertex shader lights each vertex as the
// fixed-function pipeline does, makes sphere-map coordinates and the fog
// distance; the fragment shader modulates by the texture and fogs.

namespace es2 {

constexpr int kMaxLights = 8;

extern const char* const kVertexShaderSource;
extern const char* const kFragmentShaderSource;

} // namespace es2
