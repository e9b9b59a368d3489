#pragma once

// The page around the canvas, as the platform layer and the web program reach
// it: the functions its script sets up on the module object before the program
// loads (web/page/page.js).
namespace platform {

// Adds a line to what the page says under the show (data that could not be
// loaded or used, a window that could not be made).
void PageSay(const char* line);
// A fresh canvas for a new window: a WebGL context keeps its state and objects
// for as long as its canvas lives, and each show starts from a new context.
void PageNewCanvas();
// The canvas is the show from now on (the first screen goes away).
void PageShowCanvas();
// The show asked for in the address is drawn at the moment it names.
void PageMomentReady();
// The show is over (Esc, or its end): the first screen comes back.
void PageShowEnded(int exitCode);
// The page's title.
void PageSetTitle(const char* title);
// The pixels the page wants a new window's canvas to have; left as they are
// when the page has no wish.
void PageDrawableSize(int* width, int* height);
// A frame of the show was drawn (not one only run on the state keeper).
void PageFrameDrawn();

// The page gives the show's canvas new pixels (its window or device pixel ratio
// changed, or it draws fewer for speed): the window keeps its frame in them.
// False when there is no window or nothing changes.
bool ResizeCanvas(int drawableWidth, int drawableHeight);

} // namespace platform
