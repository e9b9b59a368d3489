// The seam's default table in the browser. There is no libGL or libGLU here:
// what the desktop build calls the driver is the GLES 2 pipeline on the page's
// WebGL context, so the table in use before and after any other backend is the
// pipeline's (whose calls do nothing while no pipeline is made).
#include "gl/Gl.h"
#include "gl/es2/Es2Backend.h"

namespace gl {

const Calls* active = &Es2();

const Calls& Driver() {
    return Es2();
}

void Use(const Calls* calls) {
    active = calls != nullptr ? calls : &Es2();
}

} // namespace gl
