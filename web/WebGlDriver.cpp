// The seam's default table in the browser. There is no libGL or libGLU here:
// what the desktop build calls the driver is the GLES 2 pipeline on the page's
// WebGL context, so the table in use before and after any other backend sends
// every call on to the pipeline's (whose calls do nothing while no pipeline is
// made). A table of its own rather than the pipeline's, because the table in
// use points at it while constants are initialised, and the pipeline's lives
// in another file.
#include "gl/DefaultTable.h"
#include "gl/Gl.h"
#include "gl/es2/Es2Backend.h"

namespace gl {
namespace {

template <Fn id, class Pointer> struct ToPipeline;
template <Fn id, class R, class... A> struct ToPipeline<id, R (*)(A...)> {
    static R Call(A... a) { return (Es2().*Row<id>::member)(a...); }
};

} // namespace

constinit const Calls defaultTable = TableOf<ToPipeline>();

} // namespace gl
