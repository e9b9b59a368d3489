/*
 * Prepares the process, plays the show and turns its outcome into the exit status. No display ends
 * the run with 1 before anything is played, while missing data is only reported and the show still
 * starts.
 */
#include <cstdio>
#include <string>

#include "TestClock.h"
#include "base/OutOfMemory.h"
#include "parts/ShowParts.h"
#include "platform/Signals.h"
#include "platform/Window.h"
#include "runtime/DataFolder.h"
#include "runtime/GLWindow.h"
#include "runtime/Show.h"

// The show: reads no command line.
int main() {
    // Set before the other calls, so that their allocations are covered too. The lambda captures
    // nothing, which lets it convert to the plain function pointer.
    ExitOnOutOfMemory("brevanti", [] { GLWindow::ReportFatalError("out of memory"); });
    UseTestClockIfAsked();
    platform::QuitOnSignals();
    if (!platform::HasDisplay()) {
        std::fprintf(stderr,
                     "brevanti: no display to show on (is DISPLAY set to a running X server?)\n");
        return 1;
    }
    std::string dataFolder;
    if (UseShowDataFolder(&dataFolder) == DataFolder::Missing) {
        std::fprintf(stderr, "brevanti: %s\n", MissingDataMessage().c_str());
    }
    const int exitCode = PlayShow(MakeShowPart, Pacing::FrameGrid);
    if (exitCode != 0 && platform::LastFailure()[0] != '\0') {
        // The message box says what the show could not do; this says why.
        std::fprintf(stderr, "brevanti: %s\n", platform::LastFailure());
    }
    platform::QuitPlatform();
    // A signal number other than 0 takes precedence over exitCode, and is acted on only after the
    // platform has been shut down.
    if (const int signal = platform::QuitSignal()) {
        platform::EndBySignal(signal);
    }
    return exitCode;
}
