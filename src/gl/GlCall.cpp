/*
 * Turns an Fn known only at run time into a name, a typed call or facts about its arguments,
 * through arrays expanded from the same table as the enum, so that entry k belongs to the Fn of
 * value k. The exported functions check the range before indexing, since a default Call holds
 * Fn::Count, one past the last row.
 */
#include "gl/GlCall.h"

namespace gl {
namespace {

constexpr const char* kNames[] = {
#define BREVANTI_GL_ROW(name, kind) "gl" #name,
#define BREVANTI_GLU_ROW(name, kind) "glu" #name,
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
};

static_assert(sizeof kNames / sizeof kNames[0] == kFunctionCount);

using Invoker = void (*)(const Calls&, const Call&);

// Gives every row one function type, so that rows of different signatures fit in one array; the
// driver function's return value is dropped here.
template <Fn id> void InvokeRow(const Calls& calls, const Call& call) {
    detail::SignatureOf<id>::Invoke(calls, call);
}

constexpr Invoker kInvokers[] = {
#define BREVANTI_GL_ROW(name, kind) &InvokeRow<Fn::gl##name>,
#define BREVANTI_GLU_ROW(name, kind) &InvokeRow<Fn::glu##name>,
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
};

template <class Pointer> struct ArgumentKinds;
template <class R, class... A> struct ArgumentKinds<R (*)(A...)> {
    static constexpr unsigned Mask([[maybe_unused]] bool real) {
        unsigned mask = 0;
        // The comma fold runs left to right, so k is the argument's position: glLightf(GLenum,
        // GLenum, GLfloat) gives 1u << 2, or 4, for real and 0 for pointers.
        int k = 0;
        ((mask |= ((real ? std::is_floating_point_v<A> : std::is_pointer_v<A>) ? 1u << k : 0u),
          ++k),
         ...);
        return mask;
    }
};

constexpr unsigned kRealArguments[] = {
#define BREVANTI_GL_ROW(name, kind) ArgumentKinds<decltype(&::gl##name)>::Mask(true),
#define BREVANTI_GLU_ROW(name, kind) ArgumentKinds<decltype(&::glu##name)>::Mask(true),
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
};

constexpr unsigned kPointerArguments[] = {
#define BREVANTI_GL_ROW(name, kind) ArgumentKinds<decltype(&::gl##name)>::Mask(false),
#define BREVANTI_GLU_ROW(name, kind) ArgumentKinds<decltype(&::glu##name)>::Mask(false),
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
};

} // namespace

bool IsRealArgument(Fn fn, int k) {
    const int row = static_cast<int>(fn);
    // Shifting a 32-bit mask by 32 or more is undefined, hence the bound on k; positions past the
    // last argument read a zero bit.
    return row >= 0 && row < kFunctionCount && k >= 0 && k < 32 && (kRealArguments[row] >> k & 1u);
}

bool IsPointerArgument(Fn fn, int k) {
    const int row = static_cast<int>(fn);
    return row >= 0 && row < kFunctionCount && k >= 0 && k < 32 &&
           (kPointerArguments[row] >> k & 1u);
}

const char* Name(Fn fn) {
    const int k = static_cast<int>(fn);
    return k >= 0 && k < kFunctionCount ? kNames[k] : "?";
}

void Invoke(const Calls& calls, const Call& call) {
    const int k = static_cast<int>(call.fn);
    // A call whose fn names no row does nothing.
    if (k >= 0 && k < kFunctionCount) {
        kInvokers[k](calls, call);
    }
}

} // namespace gl
