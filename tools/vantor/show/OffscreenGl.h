#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "platform/Handles.h"

// An OpenGL context on a hidden window of SDL's offscreen video driver, through the
// platform layer as the show makes its own: for drawing without a display. It asks
// for the driver itself, so it must come before anything else in the process brings
// up the video subsystem. One at a time; current while it lives.
class OffscreenGl {
public:
    OffscreenGl(int width, int height);
    ~OffscreenGl(); // and the video subsystem goes down with it
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return context != nullptr; }
    // What the platform said when it could not come up.
    const std::string& Failure() const { return failure; }
    // The back buffer, 0xAARRGGBB, top row first.
    std::vector<u32> ReadPixels() const;

private:
    int width;
    int height;
    platform::WindowHandle window = nullptr;
    platform::DeviceContext dc = nullptr;
    platform::GlContext context = nullptr;
    std::string failure;
};
