#pragma once

// The terminal's interrupt (SIGINT), its hang-up (SIGHUP, the terminal closed) and
// a request to end (SIGTERM) end the show
// as Esc does: the loop takes a quit, the music stops and the window is killed,
// which gives the desktop its display mode back. Then the program ends by the
// same signal, so that whoever started it (a shell, a loop in a script) sees it
// interrupted. A second signal ends the process at once.
namespace platform {

// From now on each of the three signals posts a quit message, with exit code 128
// plus the signal's number, which the next PeekAndRemoveMessage takes. Must come
// before the video subsystem is brought up, so that SDL leaves the signals alone.
void QuitOnSignals();

// The signal that asked the program to end, or 0.
int QuitSignal();

// Ends the process by that signal, with nothing left to put back.
[[noreturn]] void EndBySignal(int signal);

// For the message queue: true once for each signal received, with its exit code.
bool TakeQuitSignal(int* exitCode);

} // namespace platform
