#pragma once

// The GLES 2 pipeline the show's GL calls run on, one per WebGL context: made
// by the first call after a context is current, dropped with the context.
void DropShowGl();
