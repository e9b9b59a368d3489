#pragma once

// One call through the seam held as data: which function and its arguments,
// with the arrays it reads copied in, so that it can be read by a test, kept in
// a display list's book, or made again on any backend.

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "gl/Gl.h"
#include "gl/ListOffsets.h"
#include "gl/RowFacts.h"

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

template <Fn id, int k, class A> A Unpack(const Call& call) {
    constexpr RowFacts facts = FactsOf(id);
    if constexpr (std::is_floating_point_v<A>) {
        return static_cast<A>(call.args[k].d);
    } else if constexpr (std::is_pointer_v<A>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<A>>;
        // The arrays the call read point at the copies kept with it.
        if constexpr (k == facts.floats.array) {
            if (call.floatCount > 0) {
                return const_cast<A>(call.floats);
            }
        } else if constexpr (k == facts.offsets.array) {
            return const_cast<A>(static_cast<const void*>(call.bytes.data()));
        }
        return const_cast<A>(static_cast<const Pointee*>(call.args[k].p));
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
        constexpr RowFacts facts = FactsOf(id);
        if constexpr (facts.floats.array >= 0) {
            const GLenum pname = static_cast<GLenum>(call.args[facts.floats.pname].i);
            const int n = FloatsIn(facts.floats, pname);
            const auto* source = static_cast<const float*>(call.args[facts.floats.array].p);
            if (source != nullptr && n > 0) {
                std::memcpy(call.floats, source, sizeof(float) * std::size_t(n));
                call.floatCount = static_cast<unsigned char>(n);
            }
        }
        if constexpr (facts.offsets.array >= 0) {
            const GLsizei n = static_cast<GLsizei>(call.args[facts.offsets.count].i);
            const std::size_t size =
                ListOffsetBytes(n, static_cast<GLenum>(call.args[facts.offsets.type].i));
            const void* offsets = call.args[facts.offsets.array].p;
            if (offsets != nullptr && size > 0) {
                call.bytes.assign(static_cast<const char*>(offsets), size);
            }
        }
        return call;
    }

    template <std::size_t... k>
    static R Invoke(const Calls& calls, const Call& call, std::index_sequence<k...>) {
        return (calls.*Row<id>::member)(Unpack<id, int(k), A>(call)...);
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
