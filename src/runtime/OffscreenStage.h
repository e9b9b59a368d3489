#pragma once

#include "base/IntTypes.h"
#include "platform/Window.h"
#include "runtime/GlBackend.h"

// What a run of the show offscreen sets up around it, and takes down after:
// the offscreen video and silent audio drivers, an empty message queue, the
// virtual counter at ticksPerSecond, a hook at every swap, the frame's scale and
// the GL backend. Made before anything else in the process has brought up the
// video or audio subsystem; one at a time.
class OffscreenStage {
public:
    OffscreenStage(i64 ticksPerSecond, platform::PresentHook hook, void* context, int scale,
                   GlBackend backend);
    // The keeping stopped, the driver chosen again, the real counter back, the
    // platform brought down.
    ~OffscreenStage();
    OffscreenStage(const OffscreenStage&) = delete;
    OffscreenStage& operator=(const OffscreenStage&) = delete;
};
