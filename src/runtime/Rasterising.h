#pragma once

#include "platform/Handles.h"

// The parts never touch the scissor test, so a driver of the show may: a frame
// that is only run sits behind a 1 x 1 box, where every state change, counter
// and random draw happens as in the show but nearly no pixel is drawn, so the
// frames after it come out exactly as they would have. A frame that is drawn
// gets the window's frame box (or no box where the frame fills the drawable).
// Called before the frame is drawn, after any message that resizes the window.
void PrepareRasterising(platform::WindowHandle window, bool rasterise);
