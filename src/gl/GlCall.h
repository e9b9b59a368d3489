#pragma once

// One call through the seam held as data: which function and its arguments,
// with the arrays it reads copied in, so that it can be read by a test, kept in
// a display list's book, or made again on any backend.

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "gl/Gl.h"

namespace gl {

union Value {
    long long i;
    double d;
    const void* p;
};

struct Call {
    static constexpr int kMaxArgs = 10;
    static constexpr int kMaxFloats = 16;
    Fn fn = Fn::Count;
    unsigned char argc = 0;
    unsigned char floatCount = 0; // floats copied from the array argument
    Value args[kMaxArgs] = {};
    float floats[kMaxFloats] = {};
    std::string bytes; // the list offsets glCallLists was given
    Value result = {};

    long long Int(int k) const { return args[k].i; }
    double Real(int k) const { return args[k].d; }
};

// How many floats an array argument holds, from the function and its pname.
int ArrayFloats(Fn fn, GLenum pname);
// How many bytes the offsets of glCallLists(n, type, lists) take.
int ListOffsetBytes(GLsizei n, GLenum type);

namespace detail {

template <class A> Value Pack(A a) {
    Value v{};
    if constexpr (std::is_floating_point_v<A>) {
        v.d = a;
    } else if constexpr (std::is_pointer_v<A>) {
        v.p = a;
    } else {
        v.i = static_cast<long long>(a);
    }
    return v;
}

template <class A> A Unpack(const Call& call, int k) {
    if constexpr (std::is_floating_point_v<A>) {
        return static_cast<A>(call.args[k].d);
    } else if constexpr (std::is_pointer_v<A>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<A>>;
        if constexpr (std::is_same_v<Pointee, GLfloat>) {
            // An array argument points at the floats kept with the call.
            return const_cast<A>(call.floatCount > 0 ? call.floats
                                                     : static_cast<const GLfloat*>(call.args[k].p));
        } else if constexpr (std::is_same_v<Pointee, void>) {
            const void* p = call.fn == Fn::glCallLists ? call.bytes.data() : call.args[k].p;
            return const_cast<A>(p);
        } else {
            return const_cast<A>(static_cast<const Pointee*>(call.args[k].p));
        }
    } else {
        return static_cast<A>(call.args[k].i);
    }
}

template <Fn id, class Pointer> struct Signature;
template <Fn id, class R, class... A> struct Signature<id, R (*)(A...)> {
    static Call Encode(A... a) {
        Call call;
        call.fn = id;
        call.argc = sizeof...(A);
        int k = 0;
        ((call.args[k++] = Pack(a)), ...);
        if constexpr (id == Fn::glLightfv || id == Fn::glMaterialfv || id == Fn::glFogfv) {
            const Value* v = call.args;
            const GLenum pname = static_cast<GLenum>(id == Fn::glFogfv ? v[0].i : v[1].i);
            const int n = ArrayFloats(id, pname);
            const float* source = static_cast<const float*>(v[id == Fn::glFogfv ? 1 : 2].p);
            if (source != nullptr && n > 0) {
                std::memcpy(call.floats, source, sizeof(float) * n);
                call.floatCount = static_cast<unsigned char>(n);
            }
        }
        if constexpr (id == Fn::glCallLists) {
            const GLsizei n = static_cast<GLsizei>(call.args[0].i);
            const int size = ListOffsetBytes(n, static_cast<GLenum>(call.args[1].i));
            if (call.args[2].p != nullptr && size > 0) {
                call.bytes.assign(static_cast<const char*>(call.args[2].p), std::size_t(size));
            }
        }
        return call;
    }

    template <std::size_t... k>
    static R Invoke(const Calls& calls, const Call& call, std::index_sequence<k...>) {
        return (calls.*Row<id>::member)(Unpack<A>(call, int(k))...);
    }
    static R Invoke(const Calls& calls, const Call& call) {
        return Invoke(calls, call, std::index_sequence_for<A...>{});
    }
};

template <Fn id> using SignatureOf = Signature<id, typename Row<id>::Pointer>;

} // namespace detail

// Whether argument k of fn is a floating-point number, or a pointer.
bool IsRealArgument(Fn fn, int k);
bool IsPointerArgument(Fn fn, int k);

// Makes the call again on the given backend.
void Invoke(const Calls& calls, const Call& call);

} // namespace gl
