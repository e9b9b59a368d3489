#include "runtime/FrameDriver.h"

#include <cstdlib>
#include <cstring>

#include <GL/gl.h>

#include "platform/Counter.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "runtime/GLWindow.h"
#include "runtime/Show.h"

namespace {

struct Drive {
    const FrameDriverSettings* settings = nullptr;
    const FrameSink* sink = nullptr;
    int index = 0;
    i64 ticks = 0; // the clock, read by the show
    bool stopped = false;
    std::vector<u32> rows;
    std::vector<u32> pixels;
};

void ReadFrame(Drive& drive, platform::WindowHandle window, int* width, int* height) {
    platform::GetClientSize(window, width, height);
    const std::size_t count = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height);
    drive.rows.resize(count);
    drive.pixels.resize(count);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
    glReadPixels(0, 0, *width, *height, GL_BGRA, GL_UNSIGNED_BYTE, drive.rows.data());
    for (int y = 0; y < *height; ++y) {
        std::memcpy(&drive.pixels[static_cast<std::size_t>(y) * *width],
                    &drive.rows[static_cast<std::size_t>(*height - 1 - y) * *width],
                    static_cast<std::size_t>(*width) * sizeof(u32));
    }
}

// The parts never touch the scissor test, so the driver may: a 1 x 1 box for a
// frame that is only run, the frame's own box (or none) for a frame that is drawn.
void PrepareRasterising(const Drive& drive, platform::WindowHandle window) {
    const FrameDriverSettings& settings = *drive.settings;
    if (settings.rasterise && !settings.rasterise(drive.index)) {
        glScissor(0, 0, 1, 1);
        glEnable(GL_SCISSOR_TEST);
        return;
    }
    const platform::FrameBox frame = platform::GetFrameBox(window);
    if (frame.fillsDrawable) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glScissor(frame.x, frame.y, frame.width, frame.height);
        glEnable(GL_SCISSOR_TEST);
    }
}

void OnPresent(platform::WindowHandle window, void* context) {
    Drive& drive = *static_cast<Drive*>(context);
    // The swap of the preparation, before the window is shown, is not a frame.
    if (!platform::IsWindowVisible(window)) {
        PrepareRasterising(drive, window);
        return;
    }
    const FrameDriverSettings& settings = *drive.settings;
    DrivenFrame frame;
    frame.index = drive.index;
    frame.seconds = static_cast<double>(drive.ticks) / static_cast<double>(settings.ticksPerSecond);
    frame.window = GLWindow::GetInstance();
    if (!settings.readFrame || settings.readFrame(drive.index)) {
        ReadFrame(drive, window, &frame.width, &frame.height);
        frame.pixels = &drive.pixels;
    } else {
        // Offscreen swaps do not flush; finish the frame so the next one starts clean.
        glFinish();
    }
    // Every frame reaches the sink, also those the loop draws after it asked to stop.
    if (!(*drive.sink)(frame) && !drive.stopped) {
        drive.stopped = true;
        platform::PostQuitMessage(0);
    }
    const i64 ticks =
        settings.ticksAfter ? settings.ticksAfter(drive.index) : settings.ticksPerFrame;
    ++drive.index;
    drive.ticks += ticks;
    platform::AdvanceVirtualCounter(ticks);
    PrepareRasterising(drive, window);
}

} // namespace

int DriveShow(const FrameDriverSettings& settings, const FrameSink& sink) {
    // The final 1 overrides a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Drive drive;
    drive.settings = &settings;
    drive.sink = &sink;
    platform::ClearMessageQueue();
    platform::UseVirtualCounter(settings.ticksPerSecond > 0 ? settings.ticksPerSecond : 1);
    platform::SetPresentHook(OnPresent, &drive);
    platform::Presentation presentation;
    presentation.scale = settings.scale;
    platform::SetPresentation(presentation);
    const int exitCode = PlayShow(settings.makePart);
    platform::SetPresentation(platform::Presentation{});
    // The hook holds a pointer to the local drive, so it must be removed before returning.
    platform::SetPresentHook(nullptr, nullptr);
    platform::UseRealCounter();
    platform::ClearMessageQueue();
    platform::QuitPlatform();
    return exitCode;
}
