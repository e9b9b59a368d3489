/*
 * Saves and restores part of the pipeline's state on a bounded stack kept in memory, without
 * calling GL. A push copies the clear colour, blending and scissor settings whatever its mask
 * says; the mask is stored beside them and decides at the pop which groups come back.
 */
#include "gl/es2/Es2Pipeline.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "gl/es2/Es2Enums.h"

namespace es2 {

using namespace enums;

namespace {
// As deep as OpenGL's attribute stack must be at least; a push past it is
// refused, as GL_STACK_OVERFLOW refuses it.
constexpr std::size_t kAttribStackDepth = 16;
} // namespace

void Pipeline::PushAttrib(unsigned mask) {
    if (attributeStack_.size() >= kAttribStackDepth) {
        return;
    }
    Attributes saved{};
    saved.mask = mask;
    std::copy(clearColor_, clearColor_ + 4, saved.clearColor);
    saved.blend = state_.blend;
    saved.blendSource = state_.blendSource;
    saved.blendDestination = state_.blendDestination;
    saved.scissor = state_.scissor;
    std::copy(state_.scissorBox, state_.scissorBox + 4, saved.scissorBox);
    attributeStack_.push_back(saved);
}

void Pipeline::PopAttrib() {
    if (attributeStack_.empty()) {
        return; // GL_STACK_UNDERFLOW: nothing changes
    }
    const Attributes saved = attributeStack_.back();
    attributeStack_.pop_back();
    // The colour-buffer group covers the clear colour and blending together. An entry pushed with
    // the scissor bit alone leaves both as they are now, though it holds copies of them.
    if (saved.mask & GL_COLOR_BUFFER_BIT) {
        std::copy(saved.clearColor, saved.clearColor + 4, clearColor_);
        state_.blend = saved.blend;
        state_.blendSource = saved.blendSource;
        state_.blendDestination = saved.blendDestination;
    }
    if (saved.mask & kScissorBit) {
        state_.scissor = saved.scissor;
        std::copy(saved.scissorBox, saved.scissorBox + 4, state_.scissorBox);
    }
}

} // namespace es2
