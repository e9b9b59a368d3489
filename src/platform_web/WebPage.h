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

} // namespace platform
