#pragma once

// The offsets glCallLists is given, read as OpenGL reads them: n of one type,
// each added to the list base to name a list. Free of the GL headers, like the
// book of pages, for the GLES 2 pipeline.

#include <cstddef>

namespace gl {

// How many bytes n offsets of the type take: 0 when n is not positive or
// OpenGL refuses the type (it then reads none).
std::size_t ListOffsetBytes(int n, unsigned type);

// The list the k-th offset names: base plus the offset, as list names wrap.
// False when the offset names none (a float that is no whole list number).
bool ListCalled(unsigned type, const void* offsets, int k, unsigned base, unsigned* list);

// Runs run(list) for each list glCallLists(n, type, offsets) names, in order;
// nothing when OpenGL would refuse the call.
template <class Run>
void ForEachListCalled(int n, unsigned type, const void* offsets, unsigned base, Run&& run) {
    if (offsets == nullptr || ListOffsetBytes(n, type) == 0) {
        return;
    }
    for (int k = 0; k < n; ++k) {
        unsigned list = 0;
        if (ListCalled(type, offsets, k, base, &list)) {
            run(list);
        }
    }
}

} // namespace gl
