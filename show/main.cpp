#include <cstdio>

#include "TestClock.h"
#include "base/OutOfMemory.h"
#include "parts/ShowParts.h"
#include "platform/Window.h"
#include "runtime/GLWindow.h"
#include "runtime/Show.h"

// The show: reads no command line.
int main() {
    ExitOnOutOfMemory("brevanti", [] { GLWindow::ReportFatalError("out of memory"); });
    UseTestClockIfAsked();
    if (!platform::HasDisplay()) {
        std::fprintf(stderr,
                     "brevanti: no display to show on (is DISPLAY set to a running X server?)\n");
        return 1;
    }
    const int exitCode = PlayShow(MakeShowPart);
    platform::QuitPlatform();
    return exitCode;
}
