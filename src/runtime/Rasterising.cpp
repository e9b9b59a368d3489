/*
 * Routes the coming frame to the state keeper, to the driver behind a one-pixel box, or to the
 * driver in full.
 */
#include "runtime/Rasterising.h"

#include "gl/Gl.h"
#include "gl/StateKeeper.h"
#include "platform/Window.h"

void PrepareRasterising(platform::WindowHandle window, bool rasterise, SkipWith skip) {
    if (!rasterise && skip == SkipWith::StateKeeper) {
        gl::StartKeeping();
        return;
    }
    if (!rasterise) {
        gl::StopKeeping();
        gl::Scissor(0, 0, 1, 1);
        gl::Enable(GL_SCISSOR_TEST);
        return;
    }
    gl::StopKeeping();
    const platform::FrameBox frame = platform::GetFrameBox(window);
    if (frame.fillsDrawable) {
        // Switched off explicitly, because an earlier frame may have left its own box on.
        gl::Disable(GL_SCISSOR_TEST);
    } else {
        gl::Scissor(frame.x, frame.y, frame.width, frame.height);
        gl::Enable(GL_SCISSOR_TEST);
    }
}
