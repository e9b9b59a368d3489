// A call held as data keeps the arrays it read, exactly as many values as the
// function reads for its arguments, so that it can be made again after the
// caller's arrays are gone. Each array here is allocated at its exact size and
// freed before the call is made again: a copy too long reads past it (which the
// sanitizer build reports), one too short makes other values.

#include "gl/GlCall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<float> floatsSeen;
int floatsToSee = 0;
std::string bytesSeen;
int bytesToSee = 0;

void SeeFloats(const GLfloat* values) {
    floatsSeen.assign(values, values + floatsToSee);
}

// A backend that reads what it is given, as many values as the case says.
gl::Calls Reader() {
    gl::Calls calls{};
    calls.glLightfv = [](GLenum, GLenum, const GLfloat* v) { SeeFloats(v); };
    calls.glMaterialfv = [](GLenum, GLenum, const GLfloat* v) { SeeFloats(v); };
    calls.glFogfv = [](GLenum, const GLfloat* v) { SeeFloats(v); };
    calls.glCallLists = [](GLsizei, GLenum, const GLvoid* lists) {
        bytesSeen.assign(static_cast<const char*>(lists), std::size_t(bytesToSee));
    };
    return calls;
}

struct ArrayCase {
    gl::Fn fn;
    GLenum pname;
    int floats;
};

gl::Call Encode(const ArrayCase& c, const GLfloat* values) {
    switch (c.fn) {
    case gl::Fn::glLightfv:
        return gl::detail::SignatureOf<gl::Fn::glLightfv>::Encode(GL_LIGHT1, c.pname, values);
    case gl::Fn::glMaterialfv:
        return gl::detail::SignatureOf<gl::Fn::glMaterialfv>::Encode(GL_FRONT, c.pname, values);
    default:
        return gl::detail::SignatureOf<gl::Fn::glFogfv>::Encode(c.pname, values);
    }
}

TEST(GlCall, KeepsAsManyFloatsAsTheFunctionReadsForItsName) {
    const ArrayCase cases[] = {
        {gl::Fn::glLightfv, GL_POSITION, 4},
        {gl::Fn::glLightfv, GL_SPOT_DIRECTION, 3},
        {gl::Fn::glLightfv, GL_SPOT_CUTOFF, 1},
        {gl::Fn::glLightfv, GL_QUADRATIC_ATTENUATION, 1},
        {gl::Fn::glMaterialfv, GL_AMBIENT_AND_DIFFUSE, 4},
        {gl::Fn::glMaterialfv, GL_SHININESS, 1},
        {gl::Fn::glMaterialfv, GL_COLOR_INDEXES, 3},
        {gl::Fn::glFogfv, GL_FOG_COLOR, 4},
        {gl::Fn::glFogfv, GL_FOG_DENSITY, 1},
    };
    const gl::Calls reader = Reader();
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(std::string(gl::Name(c.fn)) + " " + std::to_string(c.pname));
        auto values = std::make_unique<GLfloat[]>(std::size_t(c.floats));
        std::vector<float> given;
        for (int k = 0; k < c.floats; ++k) {
            values[std::size_t(k)] = 0.5f + float(k);
            given.push_back(values[std::size_t(k)]);
        }
        const gl::Call call = Encode(c, values.get());
        values.reset();
        EXPECT_EQ(call.floatCount, c.floats);
        floatsToSee = c.floats;
        gl::Invoke(reader, call);
        EXPECT_EQ(floatsSeen, given);
    }
}

TEST(GlCall, KeepsTheListOffsetsInTheirType) {
    struct OffsetCase {
        GLenum type;
        int bytesEach;
    };
    const OffsetCase cases[] = {
        {GL_UNSIGNED_BYTE, 1}, {GL_SHORT, 2}, {GL_2_BYTES, 2}, {GL_3_BYTES, 3}, {GL_INT, 4},
    };
    const gl::Calls reader = Reader();
    constexpr GLsizei kLists = 5;
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.type);
        const std::size_t size = std::size_t(kLists * c.bytesEach);
        auto offsets = std::make_unique<char[]>(size);
        for (std::size_t k = 0; k < size; ++k) {
            offsets[k] = char('a' + k);
        }
        const std::string given(offsets.get(), size);
        const gl::Call call =
            gl::detail::SignatureOf<gl::Fn::glCallLists>::Encode(kLists, c.type, offsets.get());
        offsets.reset();
        EXPECT_EQ(call.bytes, given);
        bytesToSee = int(size);
        gl::Invoke(reader, call);
        EXPECT_EQ(bytesSeen, given);
    }
}

} // namespace
