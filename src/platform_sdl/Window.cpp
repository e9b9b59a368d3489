/*
 * Offers a Win32-style window interface on top of SDL. CreateWindow makes only a record; the
 * native SDL window is made by Realise, reached from SetPixelFormat or ShowWindow, because SDL
 * must know the drawable's format first. The working order is therefore: register a class,
 * CreateWindow, GetDC, SetPixelFormat, CreateGlContext, MakeGlContextCurrent, then SwapBuffers for
 * each frame. Calls that take a window handle look it up in the list of live windows before using
 * it. Presentation, display mode and GL interface are shared state, read when a window is made or
 * its format set.
 */
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/DisplayErrors.h"
#include "platform/FrameFit.h"
#include "platform/QuietStderr.h"
#include "platform/WindowRecords.h"

namespace platform {

struct GlContextRecord {
    SDL_GLContext sdl = nullptr;
    // Set at the first successful make-current, so the swap interval is requested once per context
    // and not at every switch.
    bool swapIntervalAsked = false;
};

// Carries no data; the address of the one instance serves as the handle that GetModuleHandle
// returns.
struct ModuleRecord {};

namespace {

ModuleRecord programModule;

// Lookups compare the owned copy of the name, so they do not depend on the caller's string staying
// alive.
struct ClassEntry {
    std::string name;
    WindowClass windowClass;
};
std::vector<ClassEntry> classes;

// A failed start is remembered as well as a good one: videoTried stops further attempts until
// QuitPlatform clears both flags.
bool videoTried = false;
bool videoUp = false;

// The mode ChangeDisplayMode picked. It is only noted here and takes effect when Realise makes a
// popup window.
bool displayModeChanged = false;
SDL_DisplayMode changedMode{};

PresentHook presentHook = nullptr;
void* presentContext = nullptr;

std::string lastFailure;
Presentation presentation;
bool presenting = true;
GlApi glApi = GlApi::DesktopCompatibility;

// The native window a destroyed window left behind (Presentation::keepWindow),
// with the size it was asked for.
struct KeptWindow {
    SDL_Window* sdl = nullptr;
    int width = 0;
    int height = 0;
    int scale = 1;
    bool fillDesktop = false;
};
KeptWindow kept;

// Resetting the record along with the window keeps the same pointer from being destroyed twice.
void DropKeptWindow() {
    if (kept.sdl != nullptr) {
        SDL_DestroyWindow(kept.sdl);
        kept = KeptWindow{};
    }
}

// The kept native window, when it was made for the same size and presentation.
SDL_Window* TakeKeptWindow(const Window& window) {
    if (kept.sdl == nullptr) {
        return nullptr;
    }
    SDL_Window* sdl = kept.sdl;
    // Size, scale and desktop filling must all agree. A window kept for 640 by 480 at scale 2
    // serves another 640 by 480 record at scale 2, but is destroyed if the scale is now 1 or
    // keeping has been switched off.
    const bool same = kept.width == window.width && kept.height == window.height &&
                      kept.scale == presentation.scale &&
                      kept.fillDesktop == presentation.fillDesktop && presentation.keepWindow;
    if (!same) {
        DropKeptWindow();
        return nullptr;
    }
    // Ownership moves to the caller, so the entry is cleared without destroying the window. The
    // title was not compared and is set anew.
    kept = KeptWindow{};
    SDL_SetWindowTitle(sdl, window.text.c_str());
    return sdl;
}

// Keeps what SDL said about the step that failed, for the user.
void NoteFailure(const char* step) {
    // SDL holds only its latest error, so this has to run before another SDL call can replace it.
    lastFailure = std::string(step) + ": " + SDL_GetError();
}

// SDL went on to its invisible offscreen or dummy driver although nobody asked for
// one and DISPLAY names an X display.
bool FellBackFromTheDisplay() {
    // A driver named in SDL_VIDEODRIVER is a choice and not a fallback; an empty value counts as
    // unset.
    const char* display = std::getenv("DISPLAY");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    return display != nullptr && display[0] != '\0' && (asked == nullptr || asked[0] == '\0') &&
           driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool EnsureVideo() {
    if (!videoTried) {
        videoTried = true;
        // Covers both attempts, up to the end of this block. SDL's reason for a failure is not
        // lost, since NoteFailure stores it as a string.
        QuietStderr quiet;
        InstallDisplayErrorHandlers();
        videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // On a heavily loaded machine SDL has been seen, now and then, to miss an X
        // display that is there and answering, and to fall back without a word. One
        // more try a moment later finds it; a display that is really gone costs the
        // show a fifth of a second before it says so.
        if (videoUp && FellBackFromTheDisplay()) {
            // SDL counts initialisations, so a second start without this shutdown would just keep
            // the driver already chosen. If the retry falls back again, videoUp is still true and
            // HasDisplay is what turns the driver down.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Delay(200);
            videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }
        if (!videoUp) {
            NoteFailure("starting the video subsystem");
        }
    }
    return videoUp;
}

// The name must not be null. The result points into the vector, so it holds only until a class is
// registered or unregistered.
ClassEntry* FindClass(const char* name) {
    for (ClassEntry& entry : classes) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Compares addresses without reading through the handle, so a null handle or one whose window is
// gone can be passed in.
Window* Live(WindowHandle window) {
    auto& live = LiveWindows();
    return std::find(live.begin(), live.end(), window) != live.end() ? window : nullptr;
}

// Message-only windows and records not yet realised have no native window and do not count.
bool AnyPictureWindow() {
    for (Window* window : LiveWindows()) {
        if (window->sdl != nullptr) {
            return true;
        }
    }
    return false;
}

// Makes the native window once the drawable's format is known.
bool Realise(Window* window) {
    // SetPixelFormat and ShowWindow both come through here; whichever is first makes the window
    // and the other finds it done.
    if (window->sdl != nullptr) {
        return true;
    }
    window->sdl = TakeKeptWindow(*window);
    if (window->sdl != nullptr) {
        PlaceFrame(window);
        return true;
    }
    // Hidden until ShowWindow. With high density allowed the drawable may have more pixels than
    // the window has points, which is why PlaceFrame asks for the drawable's size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    const bool popup = (window->style & WS_POPUP) != 0;
    int x = window->x;
    int y = window->y;
    // A 320 by 200 request at scale 3 opens a 960 by 600 window, while the record keeps 320 by 200
    // as the size to fit into it.
    int width = window->width * presentation.scale;
    int height = window->height * presentation.scale;
    SDL_DisplayMode desktop{};
    if (presentation.fillDesktop) {
        // Made at the desktop's size as well: with no window manager to carry out
        // the fullscreen request (a bare X server), the window still covers it.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        // If the desktop's mode cannot be read, the position and scaled size above stand.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            x = 0;
            y = 0;
            width = desktop.w;
            height = desktop.h;
        }
    } else if (popup && displayModeChanged) {
        // Only a popup takes over the screen, and only after ChangeDisplayMode has found a mode;
        // otherwise a popup merely loses its border.
        flags |= SDL_WINDOW_FULLSCREEN;
    } else if (popup) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    window->sdl = SDL_CreateWindow(window->text.c_str(), x, y, width, height, flags);
    if (window->sdl == nullptr) {
        NoteFailure("making the window");
        return false;
    }
    if ((flags & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowDisplayMode(window->sdl, &changedMode);
        window->fullscreen = true;
    }
    // No screen saver or monitor power-down while the show's window exists.
    SDL_DisableScreenSaver();
    // GetFrameBox hands out the stored frame as soon as there is a native window, so it must be
    // filled in before returning.
    PlaceFrame(window);
    return true;
}

} // namespace

// Needs a native window. The frame follows the drawable, so this runs again whenever SDL reports a
// changed size.
void PlaceFrame(Window* window) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window->sdl, &drawableWidth, &drawableHeight);
    FrameBox& frame = window->frame;
    // Without a kept frame the scale stays 1.0, and a drawable reported without area falls back to
    // the asked-for size, so the frame is not empty.
    if (!window->keepsFrame) {
        // The frame is the client area, at the size the window now has.
        frame = drawableWidth > 0 && drawableHeight > 0
                    ? FrameBox{0, 0, drawableWidth, drawableHeight, 1.0, true, false}
                    : FrameBox{0, 0, window->width, window->height, 1.0, true, false};
        return;
    }
    // The asked-for size is fitted into the drawable, so the size the show works in does not
    // change with the window's.
    frame = FitFrame(window->width, window->height, drawableWidth, drawableHeight);
}

// Holds picture and message-only windows in order of creation. DestroyWindow erases from it, so a
// loop over it must not destroy windows as it goes.
std::vector<Window*>& LiveWindows() {
    static std::vector<Window*> live;
    return live;
}

Window* FindWindowBySdlId(Uint32 id) {
    for (Window* window : LiveWindows()) {
        // Records without a native window are skipped, which also keeps id 0, SDL's "no window",
        // from matching one of them.
        if (window->sdl != nullptr && SDL_GetWindowID(window->sdl) == id) {
            return window;
        }
    }
    return nullptr;
}

// Unlike HasDisplay this does not start SDL video, so the message loop can ask without side
// effects.
bool VideoReady() {
    return videoUp;
}

ModuleHandle GetModuleHandle() {
    return &programModule;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
    // A name already taken is refused and the first registration stays in force.
    if (windowClass.className == nullptr || windowClass.procedure == nullptr ||
        FindClass(windowClass.className) != nullptr) {
        return false;
    }
    classes.push_back({windowClass.className, windowClass});
    return true;
}

bool UnregisterWindowClass(const char* className, ModuleHandle instance) {
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        // Name and instance must both match. Windows copied the procedure when they were created,
        // so they go on working without their class.
        if (it->name == className && it->windowClass.instance == instance) {
            classes.erase(it);
            return true;
        }
    }
    return false;
}

bool IsWindowClassRegistered(const char* className) {
    return FindClass(className) != nullptr;
}

bool HasDisplay() {
    if (!EnsureVideo()) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        return true;
    }
    // An invisible driver counts as a display only when it was asked for by exactly that name. A
    // silent fallback is thus reported as no display, while a deliberate headless run can still
    // create windows.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked != nullptr && std::strcmp(asked, driver) == 0;
}

// Stricter than HasDisplay: the invisible drivers are refused even when asked for by name.
bool HasVisibleDisplay() {
    if (!EnsureVideo()) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "dummy") != 0;
}

bool DisplayModeMatches(int modeWidth, int modeHeight, int modeBytesPerPixel, int width, int height,
                        int bits) {
    // A four-byte mode gives 4 * 8 = 32, so it matches a request for 32 bits but not one for 24.
    // The test for zero keeps a format of unknown size from matching a request for 0 bits.
    return modeWidth == width && modeHeight == height && modeBytesPerPixel > 0 &&
           modeBytesPerPixel * 8 == bits;
}

bool ChangeDisplayMode(int width, int height, int bits) {
    if (!HasDisplay() || presentation.keepDisplayMode) {
        return false;
    }
    // On failure SDL returns a negative count, the loop is skipped and the call reports false.
    // Without a match, a mode chosen earlier stays as it was.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) {
            continue;
        }
        if (DisplayModeMatches(mode.w, mode.h, SDL_BYTESPERPIXEL(mode.format), width, height,
                               bits)) {
            changedMode = mode;
            displayModeChanged = true;
            return true;
        }
    }
    return false;
}

void RestoreDisplayMode() {
    // Popups made from now on are borderless windows again, not fullscreen ones.
    displayModeChanged = false;
    for (Window* window : LiveWindows()) {
        if (window->fullscreen && window->sdl != nullptr) {
            // Leaving fullscreen makes SDL put the desktop's own mode back.
            SDL_SetWindowFullscreen(window->sdl, 0);
            window->fullscreen = false;
        }
    }
}

void ShowMouseCursor(bool show) {
    if (EnsureVideo()) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool ScreenSaverSuppressed() {
    return videoUp && SDL_IsScreenSaverEnabled() == SDL_FALSE;
}

// The rectangle stays as it is: SDL_CreateWindow takes the size of the client area, so no border
// has to be added.
bool AdjustWindowRect(Rect* rect, u32, u32) {
    return rect != nullptr;
}

WindowHandle CreateWindow(u32 exStyle, const char* className, const char* text, u32 style, int x,
                          int y, int width, int height, ModuleHandle) {
    ClassEntry* entry = className != nullptr ? FindClass(className) : nullptr;
    // HasDisplay is tested last, so a bad class or size is refused without starting SDL video.
    if (entry == nullptr || width <= 0 || height <= 0 || !HasDisplay()) {
        return nullptr;
    }
    auto* window = new Window;
    window->className = className;
    window->procedure = entry->windowClass.procedure;
    window->text = text != nullptr ? text : "";
    window->style = style;
    window->exStyle = exStyle;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    // Fixed here for the window's whole life, whereas Realise reads the presentation later;
    // SetPresentation therefore belongs before CreateWindow.
    window->keepsFrame = presentation.scale > 1 || presentation.fillDesktop;
    // The device context is part of the window record and dies with it; this is its way back to
    // the window.
    window->dc.window = window;
    LiveWindows().push_back(window);
    return window;
}

WindowHandle CreateMessageWindow(const char* className) {
    ClassEntry* entry = className != nullptr ? FindClass(className) : nullptr;
    // No display is needed, so messages can be handled without video. Being message-only, the
    // window is refused by ShowWindow and GetDC and so gets no native window.
    if (entry == nullptr) {
        return nullptr;
    }
    auto* window = new Window;
    window->className = className;
    window->procedure = entry->windowClass.procedure;
    window->messageOnly = true;
    window->dc.window = window;
    LiveWindows().push_back(window);
    return window;
}

bool DestroyWindow(WindowHandle handle) {
    Window* window = Live(handle);
    if (window == nullptr) {
        return false;
    }
    auto& live = LiveWindows();
    // Taken off the list before anything is destroyed, so that AnyPictureWindow below counts only
    // the other windows.
    live.erase(std::find(live.begin(), live.end(), window));
    if (window->sdl != nullptr && presentation.keepWindow && !window->fullscreen) {
        // Only one native window is held back at a time, so an earlier one has to go first.
        DropKeptWindow();
        kept = KeptWindow{window->sdl, window->width, window->height, presentation.scale,
                          presentation.fillDesktop};
    } else if (window->sdl != nullptr) {
        SDL_DestroyWindow(window->sdl);
        // Another native window still needs the screen saver held off; it is allowed again only
        // when the last one goes.
        if (!AnyPictureWindow()) {
            SDL_EnableScreenSaver();
        }
    }
    delete window;
    return true;
}

bool IsWindow(WindowHandle window) {
    return Live(window) != nullptr;
}

bool ShowWindow(WindowHandle handle) {
    Window* window = Live(handle);
    // The GL attributes are read when the native window is made, so SetPixelFormat should come
    // before the first ShowWindow.
    if (window == nullptr || window->messageOnly || !Realise(window)) {
        return false;
    }
    SDL_ShowWindow(window->sdl);
    window->visible = true;
    return true;
}

bool IsWindowVisible(WindowHandle handle) {
    Window* window = Live(handle);
    return window != nullptr && window->visible;
}

bool SetForegroundWindow(WindowHandle handle) {
    Window* window = Live(handle);
    if (window == nullptr || window->sdl == nullptr) {
        return false;
    }
    SDL_RaiseWindow(window->sdl);
    return true;
}

bool SetFocus(WindowHandle handle) {
    Window* window = Live(handle);
    if (window == nullptr || window->sdl == nullptr) {
        return false;
    }
    // Not every driver can move the focus; the window is raised either way.
    SDL_SetWindowInputFocus(window->sdl);
    return true;
}

bool SetWindowText(WindowHandle handle, const char* text) {
    Window* window = Live(handle);
    if (window == nullptr) {
        return false;
    }
    // Kept in the record too, so a title set before the native window exists is the one Realise
    // uses.
    window->text = text != nullptr ? text : "";
    if (window->sdl != nullptr) {
        SDL_SetWindowTitle(window->sdl, window->text.c_str());
    }
    return true;
}

const char* GetWindowText(WindowHandle handle) {
    Window* window = Live(handle);
    // The text belongs to the window and holds until the next SetWindowText or DestroyWindow. An
    // unknown handle gives an empty string, not null.
    return window != nullptr ? window->text.c_str() : "";
}

void GetClientSize(WindowHandle handle, int* width, int* height) {
    Window* window = Live(handle);
    // Stays 0 by 0 for an unknown handle or a window not yet realised; otherwise the size is in
    // the drawable's pixels.
    int w = 0;
    int h = 0;
    if (window != nullptr && window->sdl != nullptr) {
        SDL_GL_GetDrawableSize(window->sdl, &w, &h);
    }
    *width = w;
    *height = h;
}

bool IsFullscreenWindow(WindowHandle handle) {
    Window* window = Live(handle);
    return window != nullptr && window->fullscreen;
}

DeviceContext GetDC(WindowHandle handle) {
    Window* window = Live(handle);
    if (window == nullptr || window->messageOnly) {
        return nullptr;
    }
    // Each call hands out the same context, so one ReleaseDC releases it for every holder.
    window->dc.released = false;
    return &window->dc;
}

bool ReleaseDC(WindowHandle handle, DeviceContext dc) {
    Window* window = Live(handle);
    if (window == nullptr || dc != &window->dc || dc->released) {
        return false;
    }
    dc->released = true;
    return true;
}

namespace {
Window* WindowOf(DeviceContext dc) {
    // A released context leads to no window, so the calls that use it fail until GetDC is called
    // again.
    if (dc == nullptr || dc->released) {
        return nullptr;
    }
    return Live(dc->window);
}
} // namespace

int ChoosePixelFormat(DeviceContext dc, const PixelFormatRequest* request) {
    if (WindowOf(dc) == nullptr || request == nullptr) {
        return 0;
    }
    const u32 needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    // Format 1 is the only one offered and 0 means failure. Colour, depth and stencil sizes are
    // not judged here; SetPixelFormat passes them to SDL.
    if ((request->dwFlags & needed) != needed || request->iPixelType != PFD_TYPE_RGBA) {
        return 0;
    }
    return 1;
}

bool SetPixelFormat(DeviceContext dc, int format, const PixelFormatRequest* request) {
    Window* window = WindowOf(dc);
    // A window's format can be set once; a second call is refused.
    if (window == nullptr || format != 1 || request == nullptr || window->formatSet) {
        return false;
    }
    // A 32-bit colour is eight bits of red, green and blue in a four-byte pixel.
    const int channel = request->cColorBits >= 24 ? 8 : request->cColorBits >= 15 ? 5 : 0;
    // Starting from SDL's defaults keeps an earlier window's settings out. All attributes must be
    // set before Realise, since SDL reads them on creating the window. A 32-bit request gives 8
    // bits a channel, a 16-bit one gives 5, and one below 15 gives 0.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request->cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request->cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request->cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request->dwFlags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0);
    if (glApi == GlApi::Es2) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        // The drawing is fixed-function GL 1.1 with GLU: a compatibility context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    // On failure formatSet stays false, so the call can be repeated.
    if (!Realise(window)) {
        return false;
    }
    window->formatSet = true;
    return true;
}

GlContext CreateGlContext(DeviceContext dc) {
    Window* window = WindowOf(dc);
    if (window == nullptr || window->sdl == nullptr || !window->formatSet) {
        return nullptr;
    }
    SDL_GLContext sdl = SDL_GL_CreateContext(window->sdl);
    if (sdl == nullptr) {
        NoteFailure("making the OpenGL context");
        return nullptr;
    }
    // SDL makes a new context current at once; making it current is the
    // caller's step, so undo that.
    SDL_GL_MakeCurrent(window->sdl, nullptr);
    // The caller owns the record and ends it with DeleteGlContext; destroying the window does not
    // delete it.
    auto* context = new GlContextRecord;
    context->sdl = sdl;
    return context;
}

bool MakeGlContextCurrent(DeviceContext dc, GlContext context) {
    // Both null means letting go of the current context; a single null is refused below.
    if (dc == nullptr && context == nullptr) {
        return SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr) == 0;
    }
    Window* window = WindowOf(dc);
    if (window == nullptr || window->sdl == nullptr || context == nullptr) {
        return false;
    }
    if (SDL_GL_MakeCurrent(window->sdl, context->sdl) != 0) {
        NoteFailure("making the OpenGL context current");
        return false;
    }
    // The interval applies to the current context, so it can be asked for only now. The flag is
    // set whatever SDL answers, and a refusal is not asked about again.
    if (!context->swapIntervalAsked) {
        context->swapIntervalAsked = true;
        SDL_GL_SetSwapInterval(1); // not offered everywhere; the loop then runs free
    }
    return true;
}

bool DeleteGlContext(GlContext context) {
    if (context == nullptr) {
        return false;
    }
    SDL_GL_DeleteContext(context->sdl);
    delete context;
    return true;
}

bool SwapBuffers(DeviceContext dc) {
    Window* window = WindowOf(dc);
    if (window == nullptr || window->sdl == nullptr) {
        return false;
    }
    // Runs before the swap, while the finished frame is still in the back buffer, and also when
    // presenting is off.
    if (presentHook != nullptr) {
        presentHook(window, presentContext);
    }
    // With presenting off the call still succeeds, so the drawing loop need not know.
    if (presenting) {
        SDL_GL_SwapWindow(window->sdl);
    }
    return true;
}

void SetGlApi(GlApi api) {
    // Read by SetPixelFormat, so a window whose format is already set is not affected.
    glApi = api;
}

GlApi GetGlApi() {
    return glApi;
}

void SetPresentation(const Presentation& wanted) {
    presentation = wanted;
    // A scale of 0 or -2 becomes 1, so Realise does not ask for an empty window.
    presentation.scale = std::max(1, wanted.scale);
}

void SetPresenting(bool on) {
    presenting = on;
}

FrameBox GetFrameBox(WindowHandle handle) {
    Window* window = Live(handle);
    // Before the native window exists the answer is the asked-for size at scale 1.0; an unknown
    // handle gives 0 by 0.
    if (window == nullptr || window->sdl == nullptr) {
        return FrameBox{0,
                        0,
                        window != nullptr ? window->width : 0,
                        window != nullptr ? window->height : 0,
                        1.0,
                        true,
                        window != nullptr && window->keepsFrame};
    }
    return window->frame;
}

const char* LastFailure() {
    // Empty until something fails. A later success does not clear it, and the next failure may
    // invalidate the pointer.
    return lastFailure.c_str();
}

void SetPresentHook(PresentHook hook, void* context) {
    // A null hook switches the call off; the context is handed back to the hook unchanged.
    presentHook = hook;
    presentContext = context;
}

} // namespace platform

namespace platform {

void QuitPlatform() {
    // Each DestroyWindow shortens the list by one, so the loop takes the last entry afresh instead
    // of iterating.
    while (!LiveWindows().empty()) {
        DestroyWindow(LiveWindows().back());
    }
    // Comes after the loop, which may itself have left a window kept, and before SDL_Quit, while
    // SDL can still destroy it.
    DropKeptWindow();
    presenting = true;
    displayModeChanged = false;
    SDL_Quit();
    // Lets the next EnsureVideo start SDL afresh.
    videoTried = false;
    videoUp = false;
}

} // namespace platform
