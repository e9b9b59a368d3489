#pragma once

#include "platform/Handles.h"

// Whoever runs the show chooses, frame by frame, whether a frame is drawn. A frame
// that is only run goes to the state keeper (gl/StateKeeper.h): every state
// change, counter and random draw happens as in the show but nothing is drawn,
// so the frames after it come out exactly as they would have. A frame that is
// drawn goes to the driver with the window's frame box as its scissor (or no
// box where the frame fills the drawable); the parts never touch the scissor
// test. Called before the frame is drawn, after any message that resizes the
// window.
//
// The second way to run a frame without showing it draws it for real behind a
// 1 x 1 scissor box: slower, but the driver does all of it, which makes it the
// reference the keeper's frames are held against.
enum class SkipWith { StateKeeper, ScissorBox };
void PrepareRasterising(platform::WindowHandle window, bool rasterise,
                        SkipWith skip = SkipWith::StateKeeper);
