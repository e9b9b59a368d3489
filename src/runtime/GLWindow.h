#pragma once

#include "base/IntTypes.h"
#include "platform/Handles.h"
#include "runtime/ResizeListener.h"

class InputState;

// The show's one window and its OpenGL context. There is one per process: the
// newest one is the instance the window procedure serves.
class GLWindow {
public:
    // owner hears of every resize; it may be null.
    explicit GLWindow(ResizeListener* owner);
    virtual ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Registers the class, switches the display (falling back to a captioned
    // window when the exact mode is not offered), creates the hidden window and
    // makes its context current. On failure everything made is released and
    // the user is told.
    virtual bool Create(const char* title, int width, int height, int bits, bool fullscreen);
    // Shows and focuses the window, then sets viewport, projection and GL state.
    virtual bool Show();
    virtual void Kill();
    // Viewport band and projection from the stored size.
    virtual void Resize();
    virtual void SwapBuffers();
    virtual bool InitGL();

    void SetTitle(const char* text);
    const char* GetTitle() const { return title; }
    InputState* GetInput() { return input; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetBits() const { return bits; }
    bool IsFullscreen() const { return fullscreen; }
    bool IsActive() const { return active; }
    void SetWidth(int value) { width = value; }
    void SetHeight(int value) { height = value; }
    void SetActive(bool value) { active = value; }
    platform::WindowHandle GetHandle() const { return hWnd; }

    bool ChangeDisplayMode(int width, int height, int bits);
    void ShowError(const char* text);

    // For errors that end the show from wherever they happen (the display refusing
    // a request of a broken GL driver, memory running out): the desktop's display
    // mode comes back, then the user is told in the show's message box, or on
    // standard error when the display itself is gone. While Create is making the
    // window the box says what Create says when it fails, and the error's own
    // words follow on standard error. The caller ends the process.
    static void ReportFatalError(const char* text, bool displayLost = false);

    static GLWindow* GetInstance();
    static i64 WindowProc(platform::WindowHandle hWnd, u32 message, platform::WParam wParam,
                          i64 lParam);

    static constexpr const char* kClassName = "vantor";
    static constexpr const char* kErrorCaption = "svxVantor Error";

private:
    // The steps of Create.
    bool Make(const char* title, int width, int height, int bits, bool fullscreen);

    bool active;
    bool fullscreen;
    bool creating;
    platform::WindowHandle hWnd;
    platform::DeviceContext hDC;
    platform::GlContext hRC;
    platform::ModuleHandle hInstance;
    char title[256];
    InputState* input;
    int width;
    int height;
    int bits;
    ResizeListener* owner;

    static GLWindow* instance;
};
