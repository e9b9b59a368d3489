#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "WebWindowRecord.h"
#include "platform/FrameFit.h"
#include "platform/Messages.h"
#include "platform/WebPage.h"

// The browser's windows: one canvas with a WebGL 1 context, its text the page's
// title. The canvas has the pixels the page asks for (the window's device pixels
// while the show plays, the show's own frame otherwise), and the window keeps its
// asked-for frame in them, scaled and centred between bars as a desktop-filling
// window keeps it. There is no display mode to change and no cursor to hide.
namespace platform {

struct ModuleRecord {};

namespace {

ModuleRecord programModule;
std::map<std::string, WindowClass> classes;
std::vector<Window*> windows;
const char* lastFailure = "";

constexpr const char* kCanvas = "#canvas";

} // namespace

namespace {

// A canvas of the window's own size is the window, as on a desktop without a
// scaled presentation; any other keeps the frame in it.
void PlaceFrame(Window* window, int drawableWidth, int drawableHeight) {
    window->drawableWidth = drawableWidth;
    window->drawableHeight = drawableHeight;
    if (drawableWidth == window->width && drawableHeight == window->height) {
        window->frame = FrameBox{0, 0, window->width, window->height, 1.0, true, false};
    } else {
        window->frame = FitFrame(window->width, window->height, drawableWidth, drawableHeight);
    }
}

} // namespace

bool ResizeCanvas(int drawableWidth, int drawableHeight) {
    Window* window = KeyboardWindow();
    if (window == nullptr || drawableWidth <= 0 || drawableHeight <= 0 ||
        (drawableWidth == window->drawableWidth && drawableHeight == window->drawableHeight)) {
        return false;
    }
    if (emscripten_set_canvas_element_size(kCanvas, drawableWidth, drawableHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    PlaceFrame(window, drawableWidth, drawableHeight);
    // The show's window keeps its size in the frame's units; its view follows
    // the frame's new place when the message is taken.
    PostWindowMessage(
        window, WM_SIZE, 0,
        MakeLParam(static_cast<u32>(window->width), static_cast<u32>(window->height)));
    return true;
}

Window* LiveWindow(WindowHandle handle) {
    return std::find(windows.begin(), windows.end(), handle) != windows.end() ? handle : nullptr;
}

Window* KeyboardWindow() {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->messageOnly) {
            return *it;
        }
    }
    return nullptr;
}

ModuleHandle GetModuleHandle() {
    return &programModule;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.className == nullptr || classes.count(windowClass.className) != 0) {
        return false;
    }
    classes[windowClass.className] = windowClass;
    return true;
}

bool UnregisterWindowClass(const char* className, ModuleHandle instance) {
    auto it = className != nullptr ? classes.find(className) : classes.end();
    if (it == classes.end() || it->second.instance != instance) {
        return false;
    }
    classes.erase(it);
    return true;
}

bool IsWindowClassRegistered(const char* className) {
    return className != nullptr && classes.count(className) != 0;
}

bool HasDisplay() {
    return true;
}

bool HasVisibleDisplay() {
    return true;
}

bool ChangeDisplayMode(int, int, int) {
    return false;
}

bool DisplayModeMatches(int modeWidth, int modeHeight, int modeBytesPerPixel, int width, int height,
                        int bits) {
    return modeWidth == width && modeHeight == height && modeBytesPerPixel * 8 == bits;
}

void RestoreDisplayMode() {}

void ShowMouseCursor(bool) {}

bool ScreenSaverSuppressed() {
    return false;
}

bool AdjustWindowRect(Rect* rect, u32, u32) {
    return rect != nullptr;
}

WindowHandle CreateWindow(u32, const char* className, const char* text, u32, int, int, int width,
                          int height, ModuleHandle) {
    if (className == nullptr || classes.count(className) == 0 || width <= 0 || height <= 0) {
        lastFailure = "no such window class, or an empty window";
        return nullptr;
    }
    PageNewCanvas();
    int drawableWidth = width;
    int drawableHeight = height;
    PageDrawableSize(&drawableWidth, &drawableHeight);
    if (emscripten_set_canvas_element_size(kCanvas, drawableWidth, drawableHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        lastFailure = "the page has no canvas";
        return nullptr;
    }
    Window* window = new Window;
    window->className = className;
    window->procedure = classes[className].procedure;
    window->text = text != nullptr ? text : "";
    window->width = width;
    window->height = height;
    PlaceFrame(window, drawableWidth, drawableHeight);
    window->dc.window = window;
    windows.push_back(window);
    PageSetTitle(window->text.c_str());
    ListenToKeys(true);
    return window;
}

WindowHandle CreateMessageWindow(const char* className) {
    if (className == nullptr || classes.count(className) == 0) {
        return nullptr;
    }
    Window* window = new Window;
    window->className = className;
    window->procedure = classes[className].procedure;
    window->messageOnly = true;
    windows.push_back(window);
    return window;
}

bool DestroyWindow(WindowHandle handle) {
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return false;
    }
    windows.erase(std::find(windows.begin(), windows.end(), window));
    delete window;
    ListenToKeys(KeyboardWindow() != nullptr);
    return true;
}

bool IsWindow(WindowHandle handle) {
    return LiveWindow(handle) != nullptr;
}

bool ShowWindow(WindowHandle handle) {
    Window* window = LiveWindow(handle);
    if (window == nullptr || window->messageOnly) {
        return false;
    }
    window->visible = true;
    PageShowCanvas();
    return true;
}

bool IsWindowVisible(WindowHandle handle) {
    Window* window = LiveWindow(handle);
    return window != nullptr && window->visible;
}

bool SetForegroundWindow(WindowHandle handle) {
    return LiveWindow(handle) != nullptr;
}

bool SetFocus(WindowHandle handle) {
    return LiveWindow(handle) != nullptr;
}

bool SetWindowText(WindowHandle handle, const char* text) {
    Window* window = LiveWindow(handle);
    if (window == nullptr) {
        return false;
    }
    window->text = text != nullptr ? text : "";
    if (!window->messageOnly) {
        PageSetTitle(window->text.c_str());
    }
    return true;
}

const char* GetWindowText(WindowHandle handle) {
    Window* window = LiveWindow(handle);
    return window != nullptr ? window->text.c_str() : "";
}

void GetClientSize(WindowHandle handle, int* width, int* height) {
    Window* window = LiveWindow(handle);
    *width = window != nullptr ? window->width : 0;
    *height = window != nullptr ? window->height : 0;
}

bool IsFullscreenWindow(WindowHandle) {
    return false;
}

DeviceContext GetDC(WindowHandle handle) {
    Window* window = LiveWindow(handle);
    return window != nullptr && !window->messageOnly ? &window->dc : nullptr;
}

bool ReleaseDC(WindowHandle handle, DeviceContext dc) {
    Window* window = LiveWindow(handle);
    return window != nullptr && dc == &window->dc;
}

int ChoosePixelFormat(DeviceContext dc, const PixelFormatRequest* request) {
    if (dc == nullptr || request == nullptr || request->iPixelType != PFD_TYPE_RGBA ||
        (request->dwFlags & PFD_SUPPORT_OPENGL) == 0) {
        return 0;
    }
    return 1;
}

bool SetPixelFormat(DeviceContext dc, int format, const PixelFormatRequest*) {
    if (dc == nullptr || format != 1 || dc->window->formatSet) {
        return false;
    }
    dc->window->formatSet = true;
    return true;
}

namespace {
// A context the show has let go of stays current until the next one is made:
// what the show releases after its window (textures, spheres, the pipeline's own
// objects) is released on it, as a desktop driver ignores calls with no context.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE retired = 0;

void DestroyRetired() {
    if (retired > 0) {
        emscripten_webgl_destroy_context(retired);
        retired = 0;
    }
}
} // namespace

GlContext CreateGlContext(DeviceContext dc) {
    if (dc == nullptr || !dc->window->formatSet) {
        return nullptr;
    }
    DestroyRetired();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false; // the page behind never shows through the show
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (handle <= 0) {
        lastFailure = "the browser offers no WebGL";
        return nullptr;
    }
    GlContextRecord* context = new GlContextRecord;
    context->handle = handle;
    return context;
}

bool MakeGlContextCurrent(DeviceContext dc, GlContext context) {
    if (context == nullptr) {
        return dc == nullptr; // detaching leaves the context current, see retired
    }
    return emscripten_webgl_make_context_current(context->handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool DeleteGlContext(GlContext context) {
    if (context == nullptr) {
        return false;
    }
    if (emscripten_webgl_get_current_context() == context->handle) {
        DestroyRetired();
        retired = context->handle;
    } else {
        emscripten_webgl_destroy_context(context->handle);
    }
    delete context;
    return true;
}

namespace {
PresentHook presentHook = nullptr;
void* presentContext = nullptr;
} // namespace

// The browser shows what was drawn once control goes back to it; a frame is
// complete when the show asks for the swap.
bool SwapBuffers(DeviceContext dc) {
    if (dc == nullptr) {
        return false;
    }
    if (presentHook != nullptr) {
        presentHook(dc->window, presentContext);
    }
    return true;
}

void SetPresentHook(PresentHook hook, void* context) {
    presentHook = hook;
    presentContext = context;
}

void QuitPlatform() {}

void SetPresentation(const Presentation&) {}

FrameBox GetFrameBox(WindowHandle handle) {
    Window* window = LiveWindow(handle);
    return window != nullptr && !window->messageOnly ? window->frame : FrameBox{};
}

void SetPresenting(bool) {}

const char* LastFailure() {
    return lastFailure;
}

} // namespace platform

#include "platform/DisplayErrors.h"

namespace platform {

// A page has no display connection to lose and no display to refuse a request;
// WebGL's own failures come back as a context that cannot be made.
void SetDisplayErrorReport(DisplayErrorReport) {}

void InstallDisplayErrorHandlers() {}

} // namespace platform

namespace platform {

namespace {
GlApi glApi = GlApi::Es2;
} // namespace

// A page's WebGL 1 context is always the GLES 2 kind; the choice is only kept.
void SetGlApi(GlApi api) {
    glApi = api;
}

GlApi GetGlApi() {
    return glApi;
}

} // namespace platform
