#include "platform/DisplayErrors.h"

#include <cstdio>
#include <unistd.h>

#include <X11/Xlib.h>

#include "platform/Process.h"

namespace platform {

namespace {

DisplayErrorReport displayErrorReport = nullptr;
bool reporting = false;

void Report(const char* text, bool displayLost) {
    if (displayErrorReport != nullptr) {
        displayErrorReport(text, displayLost);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}

// Only local lookups here: the error database and the error text need no request.
int OnProtocolError(Display* display, XErrorEvent* event) {
    // A report that runs into another error (its box on a display that keeps
    // refusing) ends the process at once.
    if (reporting) {
        std::fflush(nullptr);
        _exit(1);
    }
    reporting = true;
    char error[160] = "";
    XGetErrorText(display, event->error_code, error, sizeof error);
    char number[16];
    std::snprintf(number, sizeof number, "%u", unsigned{event->request_code});
    char request[80] = "";
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    char text[320];
    if (request[0] != '\0') {
        std::snprintf(text, sizeof text, "when talking to the display: %s, request %s", error,
                      request);
    } else {
        // Extension requests (GLX among them) are numbered by the server.
        std::snprintf(text, sizeof text, "when talking to the display: %s, request %u.%u", error,
                      unsigned{event->request_code}, unsigned{event->minor_code});
    }
    Report(text, false);
    reporting = false;
    ExitProcess(1);
    return 0;
}

// Xlib ends the process itself if this returns, so it never does.
int OnConnectionLost(Display*) {
    if (!reporting) {
        reporting = true;
        Report("lost the connection to the display", true);
    }
    ExitProcess(1);
    std::fflush(nullptr);
    _exit(1);
}

} // namespace

void SetDisplayErrorReport(DisplayErrorReport report) {
    displayErrorReport = report;
}

void InstallDisplayErrorHandlers() {
    XSetErrorHandler(OnProtocolError);
    XSetIOErrorHandler(OnConnectionLost);
}

} // namespace platform
