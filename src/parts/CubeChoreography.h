#pragma once

class Mesh;

// One frame's move of the cube part's mesh, a seconds after 99 s. The moves are
// per frame, so the path's size follows the frame rate. The windows are open at
// both ends (a frame that lands exactly on a bound moves nothing there) and the
// bounds 33.1, 53.1 and 53.2 are single-precision floats.
void StepCubeChoreography(Mesh& mesh, float a);
