/*
 * The constructor sets process-wide platform and GL state for one run, and the destructor returns
 * it to fixed defaults, not to whatever was in place before.
 */
#include "runtime/OffscreenStage.h"

#include <cstdlib>

#include "gl/StateKeeper.h"
#include "gl/es2/Es2Backend.h"
#include "platform/Counter.h"
#include "platform/Messages.h"

OffscreenStage::OffscreenStage(i64 ticksPerSecond, platform::PresentHook hook, void* context,
                               int scale, GlBackend backend) {
    // The final 1 overwrites values already in the environment. SDL looks at these when its
    // subsystems start, so later changes would miss them.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::ClearMessageQueue();
    // A rate of zero or less becomes 1.
    platform::UseVirtualCounter(ticksPerSecond > 0 ? ticksPerSecond : 1);
    platform::SetPresentHook(hook, context);
    platform::Presentation presentation;
    presentation.scale = scale;
    platform::SetPresentation(presentation);
    ChooseGlBackend(backend);
}

OffscreenStage::~OffscreenStage() {
    gl::StopKeeping(); // a show stopped while its frames were kept
    ChooseGlBackend(GlBackend::Driver);
    gl::ForgetEs2();
    platform::SetPresentation(platform::Presentation{});
    platform::SetPresentHook(nullptr, nullptr);
    platform::UseRealCounter();
    platform::ClearMessageQueue();
    platform::QuitPlatform();
}
