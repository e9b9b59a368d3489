/*
 * Saves and restores the GL state between frames, through the GLES 2 pipeline when one is running
 * and the driver otherwise.
 */
#include "runtime/LastingGl.h"

#include "gl/StateKeeper.h"
#include "gl/es2/Es2Backend.h"

namespace {

// Runs work on the backend under the keeper, with what the keeper holds set on it.
template <class Work> void UnderTheKeeper(Work work) {
    // Remembered so that keeping resumes only if it was on before.
    const bool keeping = gl::Keeping();
    gl::StopKeeping();
    work();
    if (keeping) {
        gl::StartKeeping();
    }
}

} // namespace

void SaveLastingGl(LastingGl* state) {
    UnderTheKeeper([state] {
        state->backend = ChosenGlBackend();
        if (es2::Pipeline* pipeline = gl::Es2Pipeline()) {
            pipeline->SaveLasting(&state->es2);
            // Leaves only the lambda; UnderTheKeeper still restarts the keeping.
            return;
        }
#ifndef __EMSCRIPTEN__
        gl::ReadDriverState(&state->driver);
#endif
    });
}

void RestoreLastingGl(const LastingGl& state) {
    UnderTheKeeper([&state] {
        // The pipeline running now decides which half is set, not state.backend.
        if (es2::Pipeline* pipeline = gl::Es2Pipeline()) {
            pipeline->RestoreLasting(state.es2);
            return;
        }
#ifndef __EMSCRIPTEN__
        gl::SetDriverState(state.driver);
#endif
    });
}
