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

// libGL's and libGLU's own functions. The web build, which has neither, leaves
// this file out and gives the seam its default table itself.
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

constinit const Calls driver = MakeDriver();

} // namespace

constinit const Calls* active = &driver;

const Calls& Driver() {
    return driver;
}

void Use(const Calls* calls) {
    active = calls != nullptr ? calls : &driver;
}

} // namespace gl
