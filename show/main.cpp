#include <cstdio>

#include "TestClock.h"
#include "parts/ShowParts.h"
#include "platform/Window.h"
#include "runtime/Show.h"

// The show: reads no command line.
int main() {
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
