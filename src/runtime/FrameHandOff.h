#pragma once

#include "base/IntTypes.h"

// The hand-off from frames run on the state keeper to a frame that is drawn.
//
// A frame whose show time lies in no slot of the timeline (exactly 99.0 s)
// neither clears nor draws: the swap shows again what the frame before it left
// in the back buffer. When the frames before it only ran on the keeper, that is
// whatever was drawn last (or nothing), not the picture a show that draws every
// frame shows there. So whoever runs frames on the way to a drawn one asks this
// of each frame it would keep: true when the frame after it is drawn and draws
// nothing of its own, so this frame has to be drawn too. Drawing a frame in
// place of keeping it changes nothing else: the keeper leaves exactly the state
// drawing would.
//
// Capture's offscreen play, the player's seek and the live loop's missed frames
// all decide here; a run of frames in no slot chains back frame by frame.
bool MustDrawForNextFrame(double nextShowTime, bool nextDrawn);

// The first of the frames that must be drawn to show frame on the grid of rate
// frames a second: frame itself, or the one before it (and so on) when it draws
// nothing of its own.
i64 FirstFrameToDraw(i64 frame, long rate);

// Whether some slot of the timeline draws at show time t (a part or a flash).
bool TimelineDrawsAt(double t);
