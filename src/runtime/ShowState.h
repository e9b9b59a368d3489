#pragma once

#include <cstddef>

#include "base/IntTypes.h"
#include "runtime/LastingGl.h"
#include "runtime/MotionTape.h"

// Everything a later frame of the show depends on, taken between two frames: the
// parts' motion, the process-wide random generator, the lasting GL state and the
// loop's own counters. Put back between two frames of the same show (the same
// Demo, its textures and lists as start-up made them), the frames after it come
// out exactly as they came after the moment it was taken.
struct ShowState {
    MotionTape motion;
    u32 random = 0;
    LastingGl gl;
    bool done = false;
    i32 frames = 0;

    // What holding it costs, roughly: its own bytes and those it allocated.
    std::size_t Bytes() const;
};
