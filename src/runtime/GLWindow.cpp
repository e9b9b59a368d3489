#include "runtime/GLWindow.h"

#include <cmath>
#include <cstdio>

#include "gl/Gl.h"

#include "platform/DisplayErrors.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "runtime/GlBackend.h"
#include "runtime/InputState.h"

using namespace platform;

GLWindow* GLWindow::instance = nullptr;

namespace {

constexpr const char* kCreateFailed = "when init'ing display area";

// One request for every window of the process, filled by the first Create.
PixelFormatRequest pixelFormat;
bool pixelFormatFilled = false;

void FillPixelFormat(int bits) {
    pixelFormat = PixelFormatRequest{};
    pixelFormat.nSize = 40;
    pixelFormat.nVersion = 1;
    pixelFormat.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pixelFormat.iPixelType = PFD_TYPE_RGBA;
    pixelFormat.cColorBits = static_cast<u8>(bits);
    pixelFormat.cDepthBits = 16;
    pixelFormat.iLayerType = PFD_MAIN_PLANE;
    pixelFormatFilled = true;
}

} // namespace

GLWindow::GLWindow(ResizeListener* owner)
    : active(false), fullscreen(false), creating(false), hWnd(nullptr), hDC(nullptr), hRC(nullptr),
      hInstance(nullptr), title{}, input(new InputState), width(0), height(0), bits(0),
      owner(owner) {
    instance = this;
}

GLWindow::~GLWindow() {
    delete input;
    // The procedure must not reach a window object that is gone.
    if (instance == this) {
        instance = nullptr;
    }
}

GLWindow* GLWindow::GetInstance() {
    return instance;
}

bool GLWindow::Create(const char* titleText, int w, int h, int b, bool fs) {
    creating = true;
    const bool made = Make(titleText, w, h, b, fs);
    creating = false;
    return made;
}

bool GLWindow::Make(const char* titleText, int w, int h, int b, bool fs) {
    bool ok = true;
    width = w;
    height = h;
    bits = b;
    fullscreen = fs;
    Rect rect{0, 0, w, h};

    hInstance = GetModuleHandle();
    SetDisplayErrorReport(&GLWindow::ReportFatalError);

    WindowClass windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.procedure = &GLWindow::WindowProc;
    windowClass.instance = hInstance;
    windowClass.icon = StockIcon::WinLogo;
    windowClass.cursor = StockCursor::Arrow;
    windowClass.className = kClassName;
    const bool registered = RegisterWindowClass(windowClass);
    if (!registered) {
        ok = false;
    }

    if (fullscreen && !ChangeDisplayMode(w, h, b)) {
        fullscreen = false;
    }

    u32 exStyle = WS_EX_APPWINDOW;
    u32 style = WS_POPUP;
    if (fullscreen) {
        ShowMouseCursor(false);
    } else {
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        style = WS_CAPTION;
    }
    AdjustWindowRect(&rect, style, exStyle);

    if (registered) {
        hWnd =
            CreateWindow(exStyle, kClassName, titleText, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                         0, 0, rect.right - rect.left, rect.bottom - rect.top, hInstance);
        if (hWnd == nullptr) {
            ok = false;
        }
    }

    if (!pixelFormatFilled) {
        FillPixelFormat(bits);
    }

    // A step whose input is missing is not attempted: its failure is already counted.
    if (hWnd != nullptr) {
        hDC = GetDC(hWnd);
        if (hDC == nullptr) {
            ok = false;
        }
    }
    if (hDC != nullptr) {
        const int format = ChoosePixelFormat(hDC, &pixelFormat);
        if (format == 0 || !SetPixelFormat(hDC, format, &pixelFormat)) {
            ok = false;
        }
    }
    if (ok) {
        hRC = CreateGlContext(hDC);
        if (hRC == nullptr || !MakeGlContextCurrent(hDC, hRC) || !StartGlBackend()) {
            ok = false;
        }
    }

    if (!ok) {
        Kill();
        ShowError(kCreateFailed);
        return false;
    }
    std::snprintf(title, sizeof title, "%s", titleText);
    return true;
}

bool GLWindow::ChangeDisplayMode(int w, int h, int b) {
    return platform::ChangeDisplayMode(w, h, b);
}

bool GLWindow::Show() {
    ShowWindow(hWnd);
    SetForegroundWindow(hWnd);
    SetFocus(hWnd);
    // The first size is the drawable's, as every later size message reports it:
    // a high-DPI drawable larger than the window asked for (Wayland with
    // scaling) would otherwise hold the picture in its corner until one came.
    if (!platform::GetFrameBox(hWnd).kept) {
        int drawableWidth = 0;
        int drawableHeight = 0;
        platform::GetClientSize(hWnd, &drawableWidth, &drawableHeight);
        if (drawableWidth > 0 && drawableHeight > 0) {
            width = drawableWidth;
            height = drawableHeight;
        }
    }
    Resize();
    if (!InitGL()) {
        Kill();
        ShowError("GL initialization failed");
        return false;
    }
    return true;
}

void GLWindow::Resize() {
    if (height == 0) {
        height = 1;
    }
    // The parts draw into a band 100 pixels above the bottom and 80 below the
    // top; clears still cover the whole client area. A height below 180 asks
    // for a negative band, which GL refuses, keeping the last good one.
    const platform::FrameBox frame = platform::GetFrameBox(hWnd);
    if (!frame.kept) {
        gl::Viewport(0, 100, width, height - 180);
    } else {
        // The maker's scaled or desktop-filling view: the band scales with the
        // frame, and a frame with bars around it keeps clears and drawing inside
        // itself. A frame that fills the window again leaves no box behind.
        const double s = frame.scale;
        gl::Viewport(frame.x, frame.y + int(std::lround(100 * s)), int(std::lround(width * s)),
                     int(std::lround((height - 180) * s)));
        if (frame.fillsDrawable) {
            gl::Disable(GL_SCISSOR_TEST);
        } else {
            gl::Scissor(frame.x, frame.y, frame.width, frame.height);
            gl::Enable(GL_SCISSOR_TEST);
        }
    }
    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    glu::Perspective(45.0, static_cast<GLfloat>(width) / static_cast<GLfloat>(height), 0.1f,
                     3000.0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
    if (owner != nullptr) {
        owner->OnResize();
    }
}

bool GLWindow::InitGL() {
    gl::Enable(GL_TEXTURE_2D);
    gl::ShadeModel(GL_SMOOTH);
    gl::ClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    gl::ClearDepth(1.0);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl::Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    return true;
}

void GLWindow::SwapBuffers() {
    FinishGlFrame();
    platform::SwapBuffers(hDC);
}

void GLWindow::SetTitle(const char* text) {
    std::snprintf(title, sizeof title, "%s", text);
    SetWindowText(hWnd, title);
}

void GLWindow::ShowError(const char* text) {
    ShowMessageBox(text, kErrorCaption);
}

void GLWindow::ReportFatalError(const char* text, bool displayLost) {
    if (displayLost) {
        std::fprintf(stderr, "%s: %s\n", kErrorCaption, text);
        return;
    }
    if (instance != nullptr && instance->fullscreen) {
        RestoreDisplayMode();
        ShowMouseCursor(true);
    }
    if (instance != nullptr && instance->creating) {
        ShowMessageBox(kCreateFailed, kErrorCaption);
        std::fprintf(stderr, "%s: %s\n", kErrorCaption, text);
        return;
    }
    ShowMessageBox(text, kErrorCaption);
}

void GLWindow::Kill() {
    if (fullscreen) {
        RestoreDisplayMode();
        ShowMouseCursor(true);
    }
    // Every handle is forgotten once it has been released or has failed to be,
    // so that a second Kill never releases a stale handle.
    if (hRC != nullptr) {
        StopGlBackend(); // while its context is current
        if (!MakeGlContextCurrent(nullptr, nullptr)) {
            ShowError("when releasing render context");
        } else if (!DeleteGlContext(hRC)) {
            ShowError("when releasing render context");
        }
        hRC = nullptr;
    }
    if (hDC != nullptr) {
        if (!ReleaseDC(hWnd, hDC)) {
            ShowError("when releasing win32 device context");
        }
        hDC = nullptr;
    }
    if (hWnd != nullptr) {
        if (!DestroyWindow(hWnd)) {
            ShowError("when releasing win32 window handle");
        }
        hWnd = nullptr;
    }
    if (!UnregisterWindowClass(kClassName, hInstance)) {
        ShowError("when unregistering window class");
    }
    hInstance = nullptr;
}
