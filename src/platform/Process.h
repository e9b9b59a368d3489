#pragma once

// Ending the process at once, from inside a window procedure.
namespace platform {

// Flushes the standard streams and ends the process with the code, without
// running destructors. With a hook set, calls the hook instead and returns, so
// tests can see the exit without dying from it.
void ExitProcess(int exitCode);

using ExitHook = void (*)(int exitCode, void* context);
void SetExitHook(ExitHook hook, void* context);

} // namespace platform
