#pragma once

// What the seam's generic code must know of a row beyond its signature and its
// kind, one line per row that has something to say: which argument points at
// floats the call reads and how many it holds, where glCallLists' offsets are,
// which current attribute an Attrib row sets, and what part a row plays in the
// state keeper's view of a frame, and whether OpenGL runs it at once rather
// than compiling it into a list. The encoder of calls (GlCall.h), the keeper and
// the list book read these lines and nothing else; the checks below hold every
// line to its row's signature and kind while compiling.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "gl/Gl.h"

namespace gl {

// How many floats an array argument holds for one value of its pname.
struct FloatsFor {
    GLenum pname = 0;
    unsigned char floats = 0;
};

// An argument pointing at floats the call reads; how many depends on a pname.
struct FloatArray {
    signed char array = -1; // the argument holding the floats; -1: none
    signed char pname = -1; // the argument that says how many
    unsigned char otherwise = 0;
    FloatsFor listed[6] = {}; // pnames with their own count; the first empty one ends them
};

// glCallLists(count, type, offsets): the arguments that make its offsets.
struct OffsetArguments {
    signed char count = -1;
    signed char type = -1;
    signed char array = -1; // -1: the row has none
};

// The current vertex attribute an Attrib row sets, from its arguments in order
// (those it leaves out: 0, and 1 for the last of four).
enum class Attribute : unsigned char { None, Color, Normal, TexCoord };

// What a row is to a frame run without drawing, beyond its kind.
enum class Role : unsigned char {
    Plain,
    SetsMaterial,   // (face, pname, value or values): what nothing reads until drawing
    ChangesQuadric, // makes, frees or changes a quadric: GLU's spheres come out otherwise
    BlockEdge,      // glBegin, glEnd
    OpensList,      // glNewList
    ClosesList,     // glEndList
    CallsLists,     // glCallLists
    DrawsSphere,    // gluSphere
};

struct RowFacts {
    Fn fn = Fn::Count;
    FloatArray floats = {};
    OffsetArguments offsets = {};
    Attribute sets = Attribute::None;
    Role role = Role::Plain;
    // OpenGL runs it at once and never compiles it into a list (making and
    // freeing names, queries, reads, a glNewList inside a list), or it is GLU's
    // quadric, which lives outside OpenGL: a list's page must not hold it.
    bool runsAtOnce = false;
};

inline constexpr FloatArray kLightFloats = {
    .array = 2,
    .pname = 1,
    .otherwise = 4,
    .listed = {{GL_SPOT_DIRECTION, 3},
               {GL_SPOT_EXPONENT, 1},
               {GL_SPOT_CUTOFF, 1},
               {GL_CONSTANT_ATTENUATION, 1},
               {GL_LINEAR_ATTENUATION, 1},
               {GL_QUADRATIC_ATTENUATION, 1}},
};
inline constexpr FloatArray kMaterialFloats = {
    .array = 2,
    .pname = 1,
    .otherwise = 4,
    .listed = {{GL_SHININESS, 1}, {GL_COLOR_INDEXES, 3}},
};
inline constexpr FloatArray kFogFloats = {
    .array = 1,
    .pname = 0,
    .otherwise = 1,
    .listed = {{GL_FOG_COLOR, 4}},
};

inline constexpr RowFacts kRowFacts[] = {
    {.fn = Fn::glBegin, .role = Role::BlockEdge},
    {.fn = Fn::glEnd, .role = Role::BlockEdge},
    {.fn = Fn::glColor3f, .sets = Attribute::Color},
    {.fn = Fn::glColor4f, .sets = Attribute::Color},
    {.fn = Fn::glNormal3f, .sets = Attribute::Normal},
    {.fn = Fn::glTexCoord2f, .sets = Attribute::TexCoord},
    {.fn = Fn::glTexCoord2d, .sets = Attribute::TexCoord},
    {.fn = Fn::glFogfv, .floats = kFogFloats},
    {.fn = Fn::glLightfv, .floats = kLightFloats},
    {.fn = Fn::glMaterialf, .role = Role::SetsMaterial},
    {.fn = Fn::glMaterialfv, .floats = kMaterialFloats, .role = Role::SetsMaterial},
    {.fn = Fn::glNewList, .role = Role::OpensList, .runsAtOnce = true},
    {.fn = Fn::glEndList, .role = Role::ClosesList},
    {.fn = Fn::glCallLists,
     .offsets = {.count = 0, .type = 1, .array = 2},
     .role = Role::CallsLists},
    {.fn = Fn::glGenLists, .runsAtOnce = true},
    {.fn = Fn::glDeleteLists, .runsAtOnce = true},
    {.fn = Fn::glGenTextures, .runsAtOnce = true},
    {.fn = Fn::glDeleteTextures, .runsAtOnce = true},
    {.fn = Fn::glGetIntegerv, .runsAtOnce = true},
    {.fn = Fn::glGetFloatv, .runsAtOnce = true},
    {.fn = Fn::glIsEnabled, .runsAtOnce = true},
    {.fn = Fn::glGetString, .runsAtOnce = true},
    {.fn = Fn::glReadPixels, .runsAtOnce = true},
    {.fn = Fn::glPixelStorei, .runsAtOnce = true},
    {.fn = Fn::glFinish, .runsAtOnce = true},
    {.fn = Fn::gluNewQuadric, .role = Role::ChangesQuadric, .runsAtOnce = true},
    {.fn = Fn::gluDeleteQuadric, .role = Role::ChangesQuadric, .runsAtOnce = true},
    {.fn = Fn::gluQuadricNormals, .role = Role::ChangesQuadric, .runsAtOnce = true},
    {.fn = Fn::gluQuadricTexture, .role = Role::ChangesQuadric, .runsAtOnce = true},
    {.fn = Fn::gluQuadricOrientation, .role = Role::ChangesQuadric, .runsAtOnce = true},
    {.fn = Fn::gluSphere, .role = Role::DrawsSphere},
};

// Where the row's line stands in kRowFacts, or -1 when it has none. An index,
// not a pointer: GCC with UBSan cannot compare an address with null while
// compiling.
constexpr int LineOf(Fn fn) {
    for (int k = 0; k < int(sizeof kRowFacts / sizeof kRowFacts[0]); ++k) {
        if (kRowFacts[k].fn == fn) {
            return k;
        }
    }
    return -1;
}

// The row's line, or one that says nothing.
constexpr RowFacts FactsOf(Fn fn) {
    const int line = LineOf(fn);
    if (line >= 0) {
        return kRowFacts[line];
    }
    RowFacts none;
    none.fn = fn;
    return none;
}

// How many floats the array argument holds for pname.
constexpr int FloatsIn(const FloatArray& floats, GLenum pname) {
    for (const FloatsFor& listed : floats.listed) {
        if (listed.floats != 0 && listed.pname == pname) {
            return listed.floats;
        }
    }
    return floats.otherwise;
}

namespace detail {

template <class Pointer> struct Arguments;
template <class R, class... A> struct Arguments<R (*)(A...)> {
    using Types = std::tuple<A...>;
    static constexpr int count = sizeof...(A);
};

// Argument k of row id is of type T (false when the row has no argument k).
template <Fn id, int k, class T> consteval bool ArgumentIs() {
    using Args = Arguments<typename Row<id>::Pointer>;
    if constexpr (k < 0 || k >= Args::count) {
        return false;
    } else {
        return std::is_same_v<std::tuple_element_t<std::size_t(k), typename Args::Types>, T>;
    }
}

template <Fn id> consteval bool AllArgumentsReal() {
    return []<class... A>(std::tuple<A...>*) {
        return (std::is_floating_point_v<A> && ...);
    }(static_cast<typename Arguments<typename Row<id>::Pointer>::Types*>(nullptr));
}

// Not a constant expression: a line that does not fit its row stops the build
// here, in the expansion of RowFits<gl::Fn::row, line>().
inline void FactsDoNotFitTheRow() {}

template <Fn id, std::size_t line> consteval bool RowFits() {
    constexpr RowFacts facts = kRowFacts[line];
    constexpr Kind kind = KindOf(id);
    constexpr int argc = Arguments<typename Row<id>::Pointer>::count;
    bool fits = true;
    if constexpr (facts.floats.array >= 0) {
        fits = fits && ArgumentIs<id, facts.floats.array, const GLfloat*>() &&
               ArgumentIs<id, facts.floats.pname, GLenum>() && facts.floats.otherwise > 0;
    }
    if constexpr (facts.offsets.array >= 0) {
        fits = fits && ArgumentIs<id, facts.offsets.count, GLsizei>() &&
               ArgumentIs<id, facts.offsets.type, GLenum>() &&
               ArgumentIs<id, facts.offsets.array, const GLvoid*>();
    }
    // Every Attrib row says what it sets, and only they do, from real numbers.
    if constexpr (facts.sets != Attribute::None) {
        fits = fits && kind == Kind::Attrib && AllArgumentsReal<id>() && argc >= 2 && argc <= 4;
    }
    if constexpr (facts.role == Role::SetsMaterial) {
        fits = fits && kind == Kind::State && ArgumentIs<id, 0, GLenum>() &&
               ArgumentIs<id, 1, GLenum>() &&
               (facts.floats.array == 2 || ArgumentIs<id, 2, GLfloat>());
    }
    if constexpr (facts.role == Role::ChangesQuadric) {
        fits = fits && kind == Kind::Object;
    }
    // The keeper handles a Keep row by its role alone.
    constexpr bool keepRole = facts.role == Role::BlockEdge || facts.role == Role::OpensList ||
                              facts.role == Role::ClosesList || facts.role == Role::CallsLists ||
                              facts.role == Role::DrawsSphere;
    fits = fits && keepRole == (kind == Kind::Keep);
    if (!fits) {
        FactsDoNotFitTheRow();
    }
    return fits;
}

consteval bool EveryLineFits() {
    constexpr std::size_t lines = sizeof kRowFacts / sizeof kRowFacts[0];
    for (std::size_t a = 0; a < lines; ++a) {
        for (std::size_t b = a + 1; b < lines; ++b) {
            if (kRowFacts[a].fn == kRowFacts[b].fn) {
                return false; // one line per row
            }
        }
    }
    return []<std::size_t... line>(std::index_sequence<line...>) {
        return (RowFits<kRowFacts[line].fn, line>() && ...);
    }
    (std::make_index_sequence<lines>{});
}

// Every Attrib row and every Keep row has its line; a row without stops the
// build in the expansion of RowHasItsLine<gl::Fn::row>().
template <Fn id> consteval bool RowHasItsLine() {
    constexpr Kind kind = KindOf(id);
    constexpr bool needs = kind == Kind::Attrib || kind == Kind::Keep;
    if (needs && LineOf(id) < 0) {
        FactsDoNotFitTheRow();
        return false;
    }
    return true;
}

consteval bool EveryRowThatNeedsALineHasOne() {
    return []<std::size_t... k>(std::index_sequence<k...>) {
        return (RowHasItsLine<static_cast<Fn>(k)>() && ...);
    }
    (std::make_index_sequence<std::size_t(kFunctionCount)>{});
}

} // namespace detail

static_assert(detail::EveryLineFits());
static_assert(detail::EveryRowThatNeedsALineHasOne());

} // namespace gl
