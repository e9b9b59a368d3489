#include "runtime/GlBackend.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gl/es2/Es2Backend.h"
#include "gl/es2/Es2Pipeline.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

GlBackend chosen = GlBackend::Driver;
bool drawingFailed = false; // said once per start of the backend

} // namespace

void ChooseGlBackend(GlBackend backend) {
    chosen = backend;
    platform::SetGlApi(backend == GlBackend::Es2 ? platform::GlApi::Es2
                                                 : platform::GlApi::DesktopCompatibility);
}

GlBackend ChosenGlBackend() {
    return chosen;
}

const char* GlBackendName(GlBackend backend) {
    return backend == GlBackend::Es2 ? "es2" : "driver";
}

bool ParseGlBackend(const char* name, GlBackend* backend) {
    for (GlBackend candidate : {GlBackend::Driver, GlBackend::Es2}) {
        if (name != nullptr && std::strcmp(name, GlBackendName(candidate)) == 0) {
            *backend = candidate;
            return true;
        }
    }
    return false;
}

bool StartGlBackend() {
    if (chosen != GlBackend::Es2) {
        gl::ForgetEs2(); // a show before this one may have drawn on GLES 2
        return true;
    }
    drawingFailed = false;
    std::string why;
    if (!gl::UseEs2(&why)) {
        std::fprintf(stderr, "The GLES 2 pipeline cannot run on this context: %s\n", why.c_str());
        return false;
    }
    return true;
}

void StopGlBackend() {
    gl::LeaveEs2();
}

void FinishGlFrame() {
    es2::Pipeline* pipeline = gl::Es2Pipeline();
    if (pipeline == nullptr) {
        return;
    }
    pipeline->Flush();
    // A program made for a later frame can fail where the first one built: the
    // frames would come out black, so the show ends with the reason instead.
    if (!pipeline->ok() && !drawingFailed) {
        drawingFailed = true;
        std::fprintf(stderr, "The GLES 2 pipeline cannot draw: %s\n", pipeline->error().c_str());
        platform::PostQuitMessage(1);
    }
}
