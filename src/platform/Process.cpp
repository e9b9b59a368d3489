/*
 * Ends the process with _exit, flushing stdio first because _exit does not, or hands the code to a
 * hook and returns.
 */
#include "platform/Process.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {
ExitHook exitHook = nullptr;
void* exitContext = nullptr;
} // namespace

void ExitProcess(int exitCode) {
    if (exitHook != nullptr) {
        exitHook(exitCode, exitContext);
        return;
    }
    std::fflush(nullptr);
    _exit(exitCode);
}

void SetExitHook(ExitHook hook, void* context) {
    exitHook = hook;
    exitContext = context;
}

} // namespace platform
