// libGL's table: the seam's default on the desktop. The web build, which has
// neither libGL nor libGLU, leaves this file out and gives its own.
#include "gl/DefaultTable.h"
#include "gl/Gl.h"
#include "gl/ListBook.h"

namespace gl {
namespace {

// The only rows that are not libGL's own function: the book learns what each
// display list holds, and the stream the driver sees stays the show's.
void DriverNewList(GLuint list, GLenum mode) {
    ::glNewList(list, mode);
    BeginListPage(list, &Driver());
}

void DriverDeleteLists(GLuint list, GLsizei range) {
    ::glDeleteLists(list, range);
    DropListPages(list, range);
}

constexpr Calls MakeDriver() {
    Calls calls{};
#define BREVANTI_GL_ROW(name, kind) calls.gl##name = &::gl##name;
#define BREVANTI_GLU_ROW(name, kind) calls.glu##name = &::glu##name;
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
    calls.glNewList = &DriverNewList;
    calls.glDeleteLists = &DriverDeleteLists;
    return calls;
}

} // namespace

constinit const Calls defaultTable = MakeDriver();

} // namespace gl
