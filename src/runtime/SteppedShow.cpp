/*
 * Frame names the frame to read back and lets the seeker draw; the swap then calls OnPresent,
 * which fills pixels. The stage is set up before the Demo is built, and the Demo is taken down
 * before the stage.
 */
#include "runtime/SteppedShow.h"

#include "gl/StateKeeper.h"
#include "runtime/Demo.h"
#include "runtime/GLWindow.h"
#include "runtime/Show.h"

SteppedShow::SteppedShow(PartMaker makePart, long fps, GlBackend backend, int scale,
                         const CheckpointSettings& checkpoints)
    : stage(fps, OnPresent, this, scale, backend) {
    demo = new Demo(kShowTitle, kShowWidth, kShowHeight, kShowBits, kShowFullscreen, makePart);
    if (!demo->HasWindow()) {
        delete demo;
        demo = nullptr;
        return;
    }
    demo->Init();
    if (!demo->Begin()) {
        demo->Shutdown();
        delete demo;
        demo = nullptr;
        return;
    }
    // One tick is one frame, because the stage's counter runs at fps ticks a second.
    seeker = new ShowSeeker(demo, fps, 1, checkpoints);
}

SteppedShow::~SteppedShow() {
    delete seeker;
    gl::StopKeeping();
    if (demo != nullptr) {
        demo->End();
        demo->Shutdown();
        delete demo;
    }
}

void SteppedShow::OnPresent(platform::WindowHandle window, void* context) {
    // The seeker advances only after a frame has finished, so Next() still names the one being
    // swapped. While readFrom is negative the seeker is not touched, which covers swaps before it
    // exists.
    SteppedShow& show = *static_cast<SteppedShow*>(context);
    // Only the frame asked for; the one before it may be drawn too.
    if (show.readFrom >= 0 && show.seeker->Next() == show.readFrom) {
        ReadBackFrame(window, ReadArea::Drawable, &show.pixels);
    }
}

const FramePixels& SteppedShow::Frame(i64 frame) {
    pixels = FramePixels{};
    readFrom = frame;
    if (seeker != nullptr) {
        seeker->DrawFrame(frame);
    }
    readFrom = -1;
    return pixels;
}
