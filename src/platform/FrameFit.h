#pragma once

#include <algorithm>
#include <cmath>

#include "platform/Window.h"

namespace platform {

// A frame of frameWidth x frameHeight kept in a drawable of another size: at the
// largest scale at which it fits, centred, the rest left as bars. A drawable
// with no size gives the unscaled frame at the origin.
inline FrameBox FitFrame(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        return FrameBox{0, 0, frameWidth, frameHeight, 1.0, true, true};
    }
    FrameBox frame;
    frame.kept = true;
    frame.scale =
        std::min(double(drawableWidth) / frameWidth, double(drawableHeight) / frameHeight);
    frame.width = std::min(drawableWidth, int(std::lround(frameWidth * frame.scale)));
    frame.height = std::min(drawableHeight, int(std::lround(frameHeight * frame.scale)));
    frame.x = (drawableWidth - frame.width) / 2;
    frame.y = (drawableHeight - frame.height) / 2;
    frame.fillsDrawable = frame.width == drawableWidth && frame.height == drawableHeight;
    return frame;
}

} // namespace platform
