#pragma once

#include "runtime/DemoPart.h"

// The show as its program plays it: builds the Demo with the show's fixed
// settings and the parts makePart gives, prepares and runs it, and takes it
// down again. Returns the exit code: 0 after Esc or the end of the show, 1 when
// there is no window to show.
int PlayShow(PartMaker makePart);

inline constexpr const char* kShowTitle = "It's done...";
inline constexpr int kShowWidth = 640;
inline constexpr int kShowHeight = 480;
inline constexpr int kShowBits = 32;
inline constexpr bool kShowFullscreen = true;
