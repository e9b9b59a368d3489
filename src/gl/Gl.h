#pragma once

// The show's one way to OpenGL and GLU. Code that draws calls gl::Enable(...),
// glu::Perspective(...) and so on; each goes through the table of the backend
// in use (the driver unless a test, seek or capture chose another), so the same
// code runs drawn, recorded or only kept. The GL headers stay the source of
// every type, constant and signature.

#include <GL/gl.h>
#include <GL/glu.h>

#include "gl/GlTable.h"

namespace gl {

enum class Kind { Draw, State, Attrib, Object, Keep };

// One number per row of the table, in its order.
enum class Fn : unsigned short {
#define BREVANTI_GL_ROW(name, kind) gl##name,
#define BREVANTI_GLU_ROW(name, kind) glu##name,
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
        Count
};
inline constexpr int kFunctionCount = static_cast<int>(Fn::Count);

// The function's C name ("glEnable", "gluSphere").
const char* Name(Fn fn);

// The kind of every row, in the table's order: the one list of them.
inline constexpr Kind kKinds[] = {
#define BREVANTI_GL_ROW(name, kind) Kind::kind,
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GL_ROW)
#undef BREVANTI_GL_ROW
};
static_assert(sizeof kKinds / sizeof kKinds[0] == kFunctionCount);

constexpr Kind KindOf(Fn fn) {
    const int k = static_cast<int>(fn);
    return k >= 0 && k < kFunctionCount ? kKinds[k] : Kind::Draw;
}

// A backend: one pointer per row, typed as the GL header declares the function.
struct Calls {
#define BREVANTI_GL_ROW(name, kind) decltype(&::gl##name) gl##name;
#define BREVANTI_GLU_ROW(name, kind) decltype(&::glu##name) glu##name;
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
    // The vertices between glBegin and glEnd go nowhere on this backend (the
    // state keeper's): what a block leaves current is all that counts.
    bool dropsVertices = false;
};

// The table in use: the default table (the driver's) while no backend is
// installed over it, else the top one. Read by the wrappers; only Install and
// Remove set it.
extern const Calls* active;

// Whether the blocks sent now are dropped. Code that sends many blocks a frame
// may then send only what they leave behind (the last normal, texture
// coordinate, colour and material), which is the same to every later frame.
inline bool VerticesDropped() {
    return active->dropsVertices;
}
// libGL and libGLU themselves (on the web, the build's default table).
const Calls& Driver();

// The backends installed over the driver, each over the one before: Install
// puts calls on top (where it stays, if it is installed already) and in use;
// Remove takes it out wherever it stands, and the top one is in use again.
// Below is the table an installed backend forwards to: the one under it, or
// the driver.
void Install(const Calls& calls);
void Remove(const Calls& calls);
bool IsInstalled(const Calls& calls);
const Calls& Below(const Calls& calls);

// A backend installed for as long as the scope lasts.
class Installation {
public:
    explicit Installation(const Calls& installed) : calls(installed) { Install(calls); }
    ~Installation() { Remove(calls); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    const Calls& Under() const { return Below(calls); }

private:
    const Calls& calls;
};

// What Fn names: the member of Calls and the function's type.
template <Fn id> struct Row;
#define BREVANTI_GL_ROW(name, kind)                                                                \
    template <> struct Row<Fn::gl##name> {                                                         \
        using Pointer = decltype(&::gl##name);                                                     \
        static constexpr Pointer Calls::*member = &Calls::gl##name;                                \
    };
#define BREVANTI_GLU_ROW(name, kind)                                                               \
    template <> struct Row<Fn::glu##name> {                                                        \
        using Pointer = decltype(&::glu##name);                                                    \
        static constexpr Pointer Calls::*member = &Calls::glu##name;                               \
    };
BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW

// A backend's table in which every row is Entry<id, Pointer>::Call, Pointer the
// row's type. It is made while compiling and never emitted, so the backends'
// entry templates (each in its own file's unnamed namespace) never meet in a
// symbol the linker could fold: GCC gives such instantiations of an emitted
// template one name in every file.
template <template <Fn, class> class Entry> consteval Calls TableOf() {
    Calls calls{};
#define BREVANTI_GL_ROW(name, kind)                                                                \
    calls.gl##name = &Entry<Fn::gl##name, decltype(&::gl##name)>::Call;
#define BREVANTI_GLU_ROW(name, kind)                                                               \
    calls.glu##name = &Entry<Fn::glu##name, decltype(&::glu##name)>::Call;
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
    return calls;
}

// The wrappers the show calls: gl::Enable(cap) is active->glEnable(cap).
#define BREVANTI_GL_ROW(name, kind)                                                                \
    template <class... Args> inline auto name(Args... args) {                                      \
        return active->gl##name(args...);                                                          \
    }
#define BREVANTI_GL_SKIP(name, kind)
BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GL_SKIP)
#undef BREVANTI_GL_ROW

} // namespace gl

namespace glu {
#define BREVANTI_GLU_ROW(name, kind)                                                               \
    template <class... Args> inline auto name(Args... args) {                                      \
        return gl::active->glu##name(args...);                                                     \
    }
BREVANTI_GL_TABLE(BREVANTI_GL_SKIP, BREVANTI_GLU_ROW)
#undef BREVANTI_GLU_ROW
#undef BREVANTI_GL_SKIP
} // namespace glu
