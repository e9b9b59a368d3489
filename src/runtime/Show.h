#pragma once

#include "runtime/Demo.h"
#include "runtime/DemoPart.h"

// The show as its program plays it: builds the Demo with the show's fixed
// settings and the parts makePart gives, prepares and runs it, and takes it
// down again. Returns the exit code: 0 after Esc or the end of the show, 1 when
// there is no window to show. The show itself plays on the frame grid; a caller
// that moves the clock frame by frame asks for a frame on every pass.
int PlayShow(PartMaker makePart, Pacing pacing = Pacing::EveryPass);

inline constexpr const char* kShowTitle = "It's done...";
inline constexpr int kShowWidth = 640;
inline constexpr int kShowHeight = 480;
inline constexpr int kShowBits = 32;
inline constexpr bool kShowFullscreen = true;
