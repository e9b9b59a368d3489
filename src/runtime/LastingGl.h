#pragma once

#include "gl/DriverState.h"
#include "gl/es2/Es2Pipeline.h"
#include "runtime/GlBackend.h"

// The GL state one frame of the show leaves for the next, on whichever backend it
// draws with (the driver's values, or the GLES 2 pipeline's), as a value to set
// again. While frames are kept, what the state keeper holds for the driver is set
// on it first, so the value is the one drawing would have left; the keeping goes
// on afterwards. Taken and set between frames.
struct LastingGl {
    GlBackend backend = GlBackend::Driver;
    gl::DriverState driver;
    es2::Pipeline::Lasting es2;
};

void SaveLastingGl(LastingGl* state);
void RestoreLastingGl(const LastingGl& state);
