#pragma once

#include "base/IntTypes.h"
#include "platform/Handles.h"

// Windows, the display mode and OpenGL contexts over SDL2. One thread only.
namespace platform {

using WindowProcedure = i64 (*)(WindowHandle window, u32 message, WParam wParam, i64 lParam);

// Class styles.
constexpr u32 CS_VREDRAW = 0x0001;
constexpr u32 CS_HREDRAW = 0x0002;
constexpr u32 CS_OWNDC = 0x0020;

// Window styles.
constexpr u32 WS_POPUP = 0x80000000u;
constexpr u32 WS_CAPTION = 0x00C00000u;
constexpr u32 WS_CLIPSIBLINGS = 0x04000000u;
constexpr u32 WS_CLIPCHILDREN = 0x02000000u;
constexpr u32 WS_EX_WINDOWEDGE = 0x00000100u;
constexpr u32 WS_EX_APPWINDOW = 0x00040000u;

// Stock icon and cursor of a class: the only ones this layer knows.
enum class StockIcon { WinLogo };
enum class StockCursor { Arrow };

struct WindowClass {
    u32 style = 0;
    WindowProcedure procedure = nullptr;
    ModuleHandle instance = nullptr;
    StockIcon icon = StockIcon::WinLogo;
    StockCursor cursor = StockCursor::Arrow;
    const char* className = nullptr;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The request for a drawing surface: double buffering, RGBA colour of a depth,
// a depth buffer of a depth. The fields are a system pixel-format record's.
constexpr u32 PFD_DOUBLEBUFFER = 0x01;
constexpr u32 PFD_DRAW_TO_WINDOW = 0x04;
constexpr u32 PFD_SUPPORT_OPENGL = 0x20;
constexpr u8 PFD_TYPE_RGBA = 0;
constexpr u8 PFD_MAIN_PLANE = 0;

struct PixelFormatRequest {
    u16 nSize = 0;
    u16 nVersion = 0;
    u32 dwFlags = 0;
    u8 iPixelType = 0;
    u8 cColorBits = 0;
    u8 cRedBits = 0, cRedShift = 0, cGreenBits = 0, cGreenShift = 0, cBlueBits = 0, cBlueShift = 0,
       cAlphaBits = 0, cAlphaShift = 0, cAccumBits = 0, cAccumRedBits = 0, cAccumGreenBits = 0,
       cAccumBlueBits = 0, cAccumAlphaBits = 0;
    u8 cDepthBits = 0;
    u8 cStencilBits = 0;
    u8 cAuxBuffers = 0;
    u8 iLayerType = 0;
    u8 bReserved = 0;
    u32 dwLayerMask = 0;
    u32 dwVisibleMask = 0;
    u32 dwDamageMask = 0;
};

// The program's own module.
ModuleHandle GetModuleHandle();

bool RegisterWindowClass(const WindowClass& windowClass);
// Fails when no class of that name is registered for that module.
bool UnregisterWindowClass(const char* className, ModuleHandle instance);
bool IsWindowClassRegistered(const char* className);

// True when there is a real display to show windows on. SDL would otherwise fall
// back to an invisible offscreen window; that driver counts only when it was
// asked for by name (SDL_VIDEODRIVER), as tests and capture do.
bool HasDisplay();
// True when windows are seen by someone: a display driver other than offscreen.
bool HasVisibleDisplay();

// Switches the display for the next popup window, and succeeds only when the
// display offers exactly width x height at bits per pixel (a 32-bit request
// matches 4-byte pixels, which X reports as depth 24). A nearby mode is a
// failure, and so is a display with no list of modes.
bool ChangeDisplayMode(int width, int height, int bits);
// The rule ChangeDisplayMode applies to each mode the display lists.
bool DisplayModeMatches(int modeWidth, int modeHeight, int modeBytesPerPixel, int width, int height,
                        int bits);
// Back to the desktop's own mode.
void RestoreDisplayMode();
void ShowMouseCursor(bool show);
// True while a window with a picture exists: no screen saver, no monitor
// power-down.
bool ScreenSaverSuppressed();

// On X the window manager draws the frame outside the client area, so the
// window rectangle is the client rectangle.
bool AdjustWindowRect(Rect* rect, u32 style, u32 exStyle);

// Creates a hidden window of a registered class, at (x, y) with the given size.
// A WS_POPUP window after a successful ChangeDisplayMode covers the display in
// that mode. Fails with no display.
WindowHandle CreateWindow(u32 exStyle, const char* className, const char* text, u32 style, int x,
                          int y, int width, int height, ModuleHandle instance);
// A window with no picture, only a message procedure: works with no display.
WindowHandle CreateMessageWindow(const char* className);
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

bool ShowWindow(WindowHandle window);
bool IsWindowVisible(WindowHandle window);
bool SetForegroundWindow(WindowHandle window);
bool SetFocus(WindowHandle window);
bool SetWindowText(WindowHandle window, const char* text);
// The current text; empty for an unknown window.
const char* GetWindowText(WindowHandle window);
// The size of the drawable in pixels (0, 0 before there is one).
void GetClientSize(WindowHandle window, int* width, int* height);
bool IsFullscreenWindow(WindowHandle window);

DeviceContext GetDC(WindowHandle window);
bool ReleaseDC(WindowHandle window, DeviceContext dc);
// 1 when the request can be met (a double-buffered or single RGBA OpenGL
// window surface), 0 otherwise.
int ChoosePixelFormat(DeviceContext dc, const PixelFormatRequest* request);
// The drawable's format is fixed when the native window is made, so it is made
// here, hidden, once the format is known. A second call on one window fails.
bool SetPixelFormat(DeviceContext dc, int format, const PixelFormatRequest* request);

GlContext CreateGlContext(DeviceContext dc);
// Both empty detaches the current context. The first time a context is made
// current, a swap interval of 1 is asked for; the driver may offer none.
bool MakeGlContextCurrent(DeviceContext dc, GlContext context);
bool DeleteGlContext(GlContext context);

bool SwapBuffers(DeviceContext dc);

// Called with the window just before each swap, while the finished frame is
// still in the back buffer (tests and capture read it there). Empty to remove.
using PresentHook = void (*)(WindowHandle window, void* context);
void SetPresentHook(PresentHook hook, void* context);

} // namespace platform

namespace platform {
// Closes every window still open and shuts SDL down; the next call that needs
// the display brings it up again.
void QuitPlatform();

// How windows made from now on present the frame they were asked for. The show's
// own window is its asked-for size in pixels at first, and its frame is the whole
// client area at whatever size the window is given later. The maker's tool asks
// for the asked-for frame drawn natively with more pixels, or filling the desktop:
// such a window keeps that frame, scaled to fit and centred, whatever its size.
struct Presentation {
    int scale = 1;                // pixels per unit of the asked-for size
    bool fillDesktop = false;     // a desktop-sized window, the frame centred in it at
                                  // the largest scale that fits
    bool keepDisplayMode = false; // display mode changes are refused
    bool keepWindow = false;      // a destroyed window leaves its native window on the
                                  // screen for the next window of the same size, which
                                  // shows the old picture until its first frame: a tool
                                  // that rebuilds the show keeps one window
};
void SetPresentation(const Presentation& presentation);

// Which OpenGL the pixel formats set from now on ask for: a desktop compatibility
// context (the default) or an OpenGL ES 2.0 one, which the show draws on through
// its GLES 2 pipeline.
enum class GlApi { DesktopCompatibility, Es2 };
void SetGlApi(GlApi api);
GlApi GetGlApi();

// Where a window's frame lies in its drawable, in pixels from the bottom left, and
// how many pixels one unit of the frame covers. A window not yet shown, or a handle
// that is not a window, has the unscaled asked-for frame at the origin. A window
// made without a scale or desktop filling has the whole drawable as its frame.
struct FrameBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 1.0;
    bool fillsDrawable = true; // false when the frame leaves bars around it
    bool kept = false;         // the asked-for frame, kept whatever the window's size
};
FrameBox GetFrameBox(WindowHandle window);

// While off, SwapBuffers finishes nothing and shows nothing: the back buffer
// stays as drawn and the window keeps the picture it has (the present hook is
// still called). A tool runs the frames before a moment so.
void SetPresenting(bool presenting);

// What the system said when a window, its OpenGL context or the video
// subsystem last failed to come up; empty when nothing failed.
const char* LastFailure();
} // namespace platform
