#pragma once

#include "runtime/DemoPart.h"
#include "runtime/FrameReadback.h"
#include "runtime/GlBackend.h"
#include "runtime/OffscreenStage.h"
#include "runtime/ShowSeeker.h"

class Demo;

// The real show built on an offscreen window with its clock in the caller's hands:
// frames on the grid of fps a second, drawn in any order through a ShowSeeker and
// read back. For tests and benchmarks of seeking. Like PlayOffscreen, it must be made
// before anything else in the process has brought up the video or audio
// subsystem, and only one lives at a time.
class SteppedShow {
public:
    // scale: the 640 x 480 frame drawn with scale x scale pixels per unit.
    SteppedShow(PartMaker makePart, long fps, GlBackend backend = GlBackend::Driver, int scale = 1,
                const CheckpointSettings& checkpoints = {});
    ~SteppedShow();
    SteppedShow(const SteppedShow&) = delete;
    SteppedShow& operator=(const SteppedShow&) = delete;

    // False when the show's window could not be made or shown.
    bool Ok() const { return demo != nullptr; }
    ShowSeeker& Seeker() { return *seeker; }
    // Draws frame (reached as the seeker reaches it) and reads it back; empty
    // pixels when the seeker cannot reach it.
    const FramePixels& Frame(i64 frame);

private:
    static void OnPresent(platform::WindowHandle window, void* context);

    OffscreenStage stage; // first made, last gone
    Demo* demo = nullptr;
    ShowSeeker* seeker = nullptr;
    i64 readFrom = -1; // the frame to read back, while it is drawn
    FramePixels pixels;
};
