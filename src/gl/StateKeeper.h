#pragma once

// A backend that runs the show's frames without drawing, for reaching a moment
// quickly: the frames before it are run here, then the driver draws the moment.
//
// Every call that changes lasting state (enables, blend factors, matrices and
// their modes, fog, lights, materials, texture bindings and generation, culling,
// depth, viewport, scissor, clear values, shade model, hints, list base, pixel
// storage) goes to the driver, which keeps it exactly as drawing would have left
// it; glGet is answered there too. What draws (blocks' vertices, clears, GLU's
// shapes, the display lists' quads) is dropped. What nothing reads until the
// frame is drawn is kept here and set once when the keeping ends: the current
// colour, normal and texture coordinate (a GLU sphere leaves those its last
// vertex would have) and the materials, which the scene renderer sets for every
// face. The lists the font calls are run call by call from the book of lists
// (their steps move the matrix, their coordinates stay current). Textures and
// display lists made while keeping are
// made for real.

namespace gl {

// The show's calls go to the keeper from now on.
void StartKeeping();
// The driver takes over; the state is the one every frame run would have left.
void StopKeeping();
bool Keeping();

} // namespace gl
