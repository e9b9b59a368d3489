/*
 * Sets the scissor state before a frame from two choices: run only, or drawn.
 */
#include "runtime/Rasterising.h"

#include <GL/gl.h>

#include "platform/Window.h"

void PrepareRasterising(platform::WindowHandle window, bool rasterise) {
    if (!rasterise) {
        glScissor(0, 0, 1, 1);
        glEnable(GL_SCISSOR_TEST);
        return;
    }
    const platform::FrameBox frame = platform::GetFrameBox(window);
    if (frame.fillsDrawable) {
        // A 1 x 1 box from an earlier frame would still clip here.
        glDisable(GL_SCISSOR_TEST);
    } else {
        glScissor(frame.x, frame.y, frame.width, frame.height);
        glEnable(GL_SCISSOR_TEST);
    }
}
