/*
 * Brings up EGL step by step in the constructor: display, config, pbuffer, context, then making it
 * current. Each handle goes into its member as soon as it exists, and a failing step returns early
 * with ok_ still false. The destructor can therefore undo a half-finished start by looking at
 * which members are set.
 */
#include "support/HeadlessGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

HeadlessGl::HeadlessGl(int width, int height, Api api) : width_(width), height_(height) {
    const bool es2 = api == Api::Es2;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point belongs to an EGL extension, so it is looked up at run time and may be null.
    if (getPlatformDisplay == nullptr) {
        return;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        return;
    }
    display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       16,
                                       EGL_RENDERABLE_TYPE,
                                       es2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig can succeed while matching nothing, so the count is checked as well. The
    // sizes asked for are minimums: a 24-bit depth buffer also satisfies 16.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        return;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        return;
    }
    surface_ = surface;
    // eglCreateContext makes a context for the API bound at that moment, so the binding has to
    // come first and agree with the renderable type chosen above.
    eglBindAPI(es2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    const EGLint desktopAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    const EGLint es2Attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context =
        eglCreateContext(display, config, EGL_NO_CONTEXT, es2 ? es2Attributes : desktopAttributes);
    if (context == EGL_NO_CONTEXT) {
        return;
    }
    context_ = context;
    ok_ = eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
}

HeadlessGl::~HeadlessGl() {
    if (display_ == nullptr) {
        return;
    }
    // Unbinds first, because EGL puts off destroying a context or surface for as long as it is
    // current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr) {
        eglDestroyContext(display_, context_);
    }
    if (surface_ != nullptr) {
        eglDestroySurface(display_, surface_);
    }
}
