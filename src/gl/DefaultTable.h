#pragma once

// The table at the bottom of the seam, which the build gives: libGL's and
// libGLU's own functions on the desktop (Driver.cpp), the GLES 2 pipeline on
// the web (web/WebGlDriver.cpp). An object rather than a function, so that the
// table in use points at it while constants are initialised, before any code
// runs. Only Layers.cpp reads it; everything else calls gl::Driver().

#include "gl/Gl.h"

namespace gl {

extern const Calls defaultTable;

} // namespace gl
