#pragma once

#include "base/IntTypes.h"

// The player's timeline: a thin bar along the bottom of the show's frame with
// the show's whole length across it, each part in a shade of its own and the
// white flashes between them in grey, the time played lighter and the moment on
// screen as a white head. The pointer grabs it anywhere in a band a little taller
// than the bar. The frame is given as GL gives boxes (x, y of its lower left
// corner in the drawable); the pointer's coordinates are a window's (x from the
// left, y from the top), in drawable pixels.
struct TimelineBar {
    int drawableHeight = 0;
    int x = 0; // the frame's box
    int y = 0;
    int width = 0;
    int height = 0;

    // The bar's own height and the band the pointer grabs it in.
    int BarHeight() const;
    int GrabHeight() const;
    bool Grabs(int x, int y) const;
    // The show time under the pointer's x, from 0 to the end of the show.
    double SecondsAt(int x) const;
    // The column of the drawable that a show time falls on.
    int ColumnOf(double seconds) const;
    // Draws the bar over what the back buffer holds, at the moment seconds,
    // with scissored clears only, and puts back every piece of GL state it
    // touched (scissor, clear colour), so the show's next frame is as it was.
    void Draw(double seconds) const;
};

// How the bar shades a part (1 to 4) and the flashes (0), as 0xRRGGBB; the
// played span is drawn lighter.
u32 TimelineShade(int part, bool played);
