/*
 * Builds a current OpenGL context step by step, from window class to window, device context, pixel
 * format and context, and copies its back buffer out as pixels. A step that fails leaves a reason
 * in failure and context null, which is what ok() tests. The destructor takes down whatever did
 * come up, in the reverse order.
 */
#include "OffscreenGl.h"

#include <cstdlib>
#include <cstring>

#include "gl/Gl.h"
#include "platform/Window.h"

namespace {

constexpr const char* kClassName = "vantor offscreen";

} // namespace

OffscreenGl::OffscreenGl(int w, int h) : width(w), height(h) {
    using namespace platform;
    // The final 1 replaces a driver already named in the environment, so a desktop session gets
    // the offscreen one too.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowClass windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.procedure = [](WindowHandle, u32, WParam, i64) -> i64 { return 0; };
    windowClass.instance = GetModuleHandle();
    windowClass.className = kClassName;
    if (!IsWindowClassRegistered(kClassName) && !RegisterWindowClass(windowClass)) {
        failure = "the window class cannot be registered";
        return;
    }
    window =
        CreateWindow(0, kClassName, "vantor", WS_POPUP, 0, 0, width, height, GetModuleHandle());
    dc = window != nullptr ? GetDC(window) : nullptr;
    // What the show's window asks for: 32-bit colour, a 16-bit depth buffer.
    PixelFormatRequest request;
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.cDepthBits = 16;
    request.iLayerType = PFD_MAIN_PLANE;
    // A null window or device context gives format 0 here, so the failures of all the steps above
    // end at the one report below.
    const int format = dc != nullptr ? ChoosePixelFormat(dc, &request) : 0;
    GlContext made = nullptr;
    if (format != 0 && SetPixelFormat(dc, format, &request)) {
        made = CreateGlContext(dc);
    }
    // The member is set only once the context is current. One that could not be made current is
    // deleted below, since the destructor knows only the member.
    if (made != nullptr && MakeGlContextCurrent(dc, made)) {
        context = made;
        return;
    }
    if (made != nullptr) {
        DeleteGlContext(made);
    }
    failure = LastFailure()[0] != '\0' ? LastFailure() : "no offscreen OpenGL window";
}

OffscreenGl::~OffscreenGl() {
    using namespace platform;
    if (context != nullptr) {
        MakeGlContextCurrent(nullptr, nullptr);
        DeleteGlContext(context);
    }
    if (dc != nullptr) {
        ReleaseDC(window, dc);
    }
    if (window != nullptr) {
        DestroyWindow(window);
    }
    UnregisterWindowClass(kClassName, GetModuleHandle());
    QuitPlatform();
}

std::vector<u32> OffscreenGl::ReadPixels() const {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<u32> rows(count), pixels(count);
    gl::ReadBuffer(GL_BACK);
    // A row is width times 4 bytes, already a multiple of 4, so no padding comes between rows.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
    gl::ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL gives the bottom row first. With a height of 480, row 0 of the result comes from row
    // 479 of what was read.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&pixels[std::size_t(y) * width], &rows[std::size_t(height - 1 - y) * width],
                    std::size_t(width) * sizeof(u32));
    }
    return pixels;
}
