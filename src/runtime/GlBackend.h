#pragma once

// Which backend of the GL seam the show's window draws with: libGL and libGLU
// (the default), or the GLES 2 pipeline on an OpenGL ES 2.0 context. Chosen
// before the window is made; the window starts the backend once its context is
// current and stops it before the context goes.

enum class GlBackend { Driver, Es2 };

void ChooseGlBackend(GlBackend backend);
GlBackend ChosenGlBackend();

// The backend's name as the tools' --gl option spells it ("driver", "es2"), and
// back; false for a name that is none of them.
const char* GlBackendName(GlBackend backend);
bool ParseGlBackend(const char* name, GlBackend* backend);

// For GLWindow: false (with a line on standard error) when the backend cannot
// run on the context just made current.
bool StartGlBackend();
void StopGlBackend();
// For GLWindow, before each swap: the GLES 2 pipeline gathers what it is asked
// to draw and draws it at the next change of state, so the frame's last blocks
// (the texts drawn over everything) are drawn here, or the swap would show the
// frame without them and the next frame's clear would wipe them. The driver
// finishes its own frames.
void FinishGlFrame();
