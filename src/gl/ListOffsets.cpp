/*
 * Turns the raw offset array of a glCallLists call into list names. ListOffsetBytes gives the size
 * of n offsets and doubles as the type check, since 0 means that nothing is to be read; ListCalled
 * then reads the k-th offset by its type and adds the base. Both switches have to accept the same
 * types, because ForEachListCalled walks the array only when the size is not 0.
 */
#include "gl/ListOffsets.h"

#include <cstring>

#include <GL/gl.h>

namespace gl {
namespace {

// Copied out rather than read through a cast pointer, as the array may sit at any alignment:
// Text::Glyphs passes the data of a std::string.
template <class T> T At(const void* offsets, int k) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(offsets) + sizeof(T) * std::size_t(k),
                sizeof value);
    return value;
}

// GL_2_BYTES to GL_4_BYTES: each offset its bytes in order, the first the highest.
unsigned BigEndian(const void* offsets, int k, int width) {
    const unsigned char* bytes =
        static_cast<const unsigned char*>(offsets) + std::size_t(width) * std::size_t(k);
    unsigned value = 0;
    for (int b = 0; b < width; ++b) {
        // The bytes 1 and 44 of a GL_2_BYTES offset give 1 << 8 | 44 = 300.
        value = value << 8 | bytes[b];
    }
    return value;
}

} // namespace

std::size_t ListOffsetBytes(int n, unsigned type) {
    if (n <= 0) {
        return 0;
    }
    std::size_t width = 0;
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        width = 1;
        break;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_2_BYTES:
        width = 2;
        break;
    case GL_3_BYTES:
        width = 3;
        break;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
    case GL_4_BYTES:
        width = 4;
        break;
    default:
        return 0;
    }
    return width * std::size_t(n);
}

bool ListCalled(unsigned type, const void* offsets, int k, unsigned base, unsigned* list) {
    // Offsets are signed or not by their type; the sum wraps as a GLuint does.
    unsigned offset = 0;
    switch (type) {
    case GL_BYTE:
        // The sign is carried into the unsigned value: -1 becomes the largest unsigned, and with
        // base 1000 the sum wraps to 999.
        offset = unsigned(At<GLbyte>(offsets, k));
        break;
    case GL_UNSIGNED_BYTE:
        offset = At<GLubyte>(offsets, k);
        break;
    case GL_SHORT:
        offset = unsigned(At<GLshort>(offsets, k));
        break;
    case GL_UNSIGNED_SHORT:
        offset = At<GLushort>(offsets, k);
        break;
    case GL_INT:
        offset = unsigned(At<GLint>(offsets, k));
        break;
    case GL_UNSIGNED_INT:
        offset = At<GLuint>(offsets, k);
        break;
    case GL_FLOAT: {
        const GLfloat f = At<GLfloat>(offsets, k);
        // Written as a negated range so that NaN fails it too. It has to come before the cast, as
        // converting a float outside the range of an int is undefined.
        if (!(f >= -2147483648.0f && f < 2147483648.0f)) {
            return false; // no whole number a list could have (or NaN)
        }
        offset = unsigned(GLint(f));
        break;
    }
    case GL_2_BYTES:
        offset = BigEndian(offsets, k, 2);
        break;
    case GL_3_BYTES:
        offset = BigEndian(offsets, k, 3);
        break;
    case GL_4_BYTES:
        offset = BigEndian(offsets, k, 4);
        break;
    default:
        return false;
    }
    *list = base + offset;
    return true;
}

} // namespace gl
