/*
 * Estimates memory by adding container capacities, not sizes, to the structure's own size, since
 * spare room is allocated too.
 */
#include "runtime/ShowState.h"

std::size_t ShowState::Bytes() const {
    std::size_t bytes = sizeof(ShowState) + motion.Capacity();
    for (const auto& stack : gl.driver.stacks) {
        bytes += stack.capacity() * sizeof(gl::DriverState::Matrix);
    }
    bytes += gl.driver.enabled.capacity() + gl.driver.hints.capacity() * sizeof(GLint);
    bytes += (gl.es2.modelview.capacity() + gl.es2.projection.capacity()) * sizeof(es2::Matrix);
    return bytes;
}
