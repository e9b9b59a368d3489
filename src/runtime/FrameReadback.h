#pragma once

#include <vector>

#include "base/IntTypes.h"
#include "platform/Handles.h"

// A finished frame read from the back buffer, before it is swapped.
struct FramePixels {
    std::vector<u32> pixels; // top row first, 0xAARRGGBB
    int width = 0;
    int height = 0;
};

enum class ReadArea {
    Drawable, // the whole client area
    FrameBox, // only the show's frame, without the bars a desktop-filling window has
};

void ReadBackFrame(platform::WindowHandle window, ReadArea area, FramePixels* frame);
