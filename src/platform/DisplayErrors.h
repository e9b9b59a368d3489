#pragma once

// Errors of the window system that end the process: a request the X display refused
// (a broken GL driver makes them, for one when it cannot make the context it was
// asked for) or the connection to the display lost. Xlib's own handlers print their
// report and exit; ours give the text to the report set here and end the process
// with exit code 1 (through ExitProcess, so that a test's exit hook sees it).
namespace platform {

// displayLost: nothing can be shown on the display any more, the words must go
// elsewhere. Without a report the text goes to standard error.
using DisplayErrorReport = void (*)(const char* text, bool displayLost);
void SetDisplayErrorReport(DisplayErrorReport report);

// Put in place before the video subsystem starts, so that SDL's own handler, which
// puts the desktop's display mode back, comes first and hands the error on to ours.
void InstallDisplayErrorHandlers();

} // namespace platform
