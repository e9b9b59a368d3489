#pragma once

#include <string>

#include <emscripten/html5.h>

#include "platform/Window.h"

// What the browser's window layer keeps for its windows; shared with the message
// code of the layer, seen by nothing above it.
namespace platform {

struct DeviceContextRecord {
    Window* window = nullptr;
};

struct GlContextRecord {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = 0;
};

struct Window {
    std::string className;
    WindowProcedure procedure = nullptr;
    std::string text;
    int width = 0;
    int height = 0;
    // The canvas's own pixels, and where the window's frame lies in them.
    int drawableWidth = 0;
    int drawableHeight = 0;
    FrameBox frame;
    bool messageOnly = false;
    bool visible = false;
    bool formatSet = false;
    DeviceContextRecord dc;
};

// The live window with this handle, or none.
Window* LiveWindow(WindowHandle handle);
// The window that takes the keyboard: the newest one with a picture.
Window* KeyboardWindow();

// Keys reach the window's procedure as key messages while it has a picture.
void ListenToKeys(bool listen);

// Queues a message for a window, as the page's events do.
void PostWindowMessage(Window* window, u32 message, WParam wParam, i64 lParam);

} // namespace platform
