#include "platform/Messages.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <deque>

#include "platform/Counter.h"
#include "platform/KeyCodes.h"
#include "platform/PointerPixels.h"
#include "platform/Signals.h"
#include "platform/WindowRecords.h"

namespace platform {

namespace {

std::deque<Message> queue;
bool quitPosted = false;
int quitCode = 0;

bool IsLive(WindowHandle window) {
    for (Window* live : LiveWindows()) {
        if (live == window) {
            return true;
        }
    }
    return false;
}

WindowHandle FirstPictureWindow() {
    for (Window* window : LiveWindows()) {
        if (window->sdl != nullptr) {
            return window;
        }
    }
    return nullptr;
}

// Input before the window has the keyboard or pointer focus carries no window;
// it belongs to the show's one window all the same.
Window* InputWindow(Uint32 id) {
    Window* window = FindWindowBySdlId(id);
    return window != nullptr || id != 0 ? window : FirstPictureWindow();
}

void Post(WindowHandle window, u32 message, WParam wParam, i64 lParam) {
    queue.push_back({window, message, wParam, lParam});
}

// The pointer's place as a mouse message gives it: in the client area's pixels.
i64 PointerAt(const Window* window, int x, int y) {
    int pointsWide = 0;
    int pointsHigh = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    if (window->sdl != nullptr) {
        SDL_GetWindowSize(window->sdl, &pointsWide, &pointsHigh);
        SDL_GL_GetDrawableSize(window->sdl, &pixelsWide, &pixelsHigh);
    }
    return MakeLParam(static_cast<u32>(PointerPixel(x, pointsWide, pixelsWide)),
                      static_cast<u32>(PointerPixel(y, pointsHigh, pixelsHigh)));
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    Window* window = FindWindowBySdlId(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The client area's size, in the units of the window's frame: a window
        // that keeps its asked-for frame (scaled or desktop-filling presentations)
        // goes on reporting that size, the frame's place and scale in the drawable
        // being the frame box's.
        PlaceFrame(window);
        const FrameBox& frame = window->frame;
        const int width = int(std::lround(frame.width / frame.scale));
        const int height = int(std::lround(frame.height / frame.scale));
        Post(window, WM_SIZE, 0, MakeLParam(static_cast<u32>(width), static_cast<u32>(height)));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(window, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(window, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Post(window, WM_ACTIVATE, WA_INACTIVE | (WParam{1} << 16), 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Post(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Window* window = InputWindow(event.key.windowID);
        const u32 key = VirtualKeyOf(event.key.keysym.sym);
        if (window == nullptr || key == 0) {
            break;
        }
        // Repeat count 1; bit 30 tells an auto-repeat, bit 31 a release.
        const bool down = event.type == SDL_KEYDOWN;
        const u32 flags =
            1u | (event.key.repeat != 0 || !down ? 1u << 30 : 0u) | (down ? 0u : 1u << 31);
        Post(window, down ? WM_KEYDOWN : WM_KEYUP, key, static_cast<i32>(flags));
        break;
    }
    case SDL_MOUSEMOTION: {
        Window* window = InputWindow(event.motion.windowID);
        if (window != nullptr) {
            PostPointerMove(window, PointerAt(window, event.motion.x, event.motion.y));
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Window* window = InputWindow(event.button.windowID);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (window == nullptr) {
            break;
        }
        const i64 where = PointerAt(window, event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT) {
            Post(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, where);
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            Post(window, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, where);
        }
        break;
    }
    case SDL_QUIT: {
        // A terminal's interrupt or the session ending: the window is asked to close.
        WindowHandle window = FirstPictureWindow();
        if (window != nullptr) {
            Post(window, WM_CLOSE, 0, 0);
        }
        break;
    }
    default:
        break;
    }
}

void PumpEvents() {
    if (!VideoReady()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        TranslateEvent(event);
    }
}

// A signal to end becomes the quit it asks for.
void TakeSignal() {
    int signalExit = 0;
    if (TakeQuitSignal(&signalExit)) {
        PostQuitMessage(signalExit);
    }
}

void SleepFor(i64 nanoseconds) {
    timespec span{};
    span.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    span.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    nanosleep(&span, nullptr); // a signal cuts it short; the caller looks again
}

// SDL waits in whole milliseconds: rounded up, the wait ends at or after its time.
bool WaitForEvent(i64 nanoseconds) {
    const i64 milliseconds = (nanoseconds + 999999) / 1000000;
    const int timeout = milliseconds < INT32_MAX ? static_cast<int>(milliseconds) : INT32_MAX;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) == 0) {
        return false;
    }
    TranslateEvent(event);
    return true;
}

i64 MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<i64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

bool MessageWaiting() {
    TakeSignal();
    if (queue.empty()) {
        PumpEvents();
    }
    return !queue.empty() || quitPosted;
}

bool WaitMessage(i64 nanoseconds) {
    const i64 until = MonotonicNanoseconds() + (nanoseconds > 0 ? nanoseconds : 0);
    for (;;) {
        if (MessageWaiting()) {
            return true;
        }
        const i64 left = until - MonotonicNanoseconds();
        if (left <= 0) {
            return false;
        }
        if (!VideoReady()) {
            SleepFor(left);
        } else if (!WaitForEvent(left)) {
            return MessageWaiting();
        }
    }
}

bool WaitMessageUntil(i64 clockTicks) {
    for (;;) {
        if (MessageWaiting()) {
            return true;
        }
        if (ClockIsVirtual()) {
            i64 now = 0;
            QueryClock(&now);
            if (now < clockTicks) {
                SetVirtualCounter(clockTicks);
            }
            return false;
        }
        const i64 left = RealNanosecondsUntil(clockTicks);
        if (left <= 0) {
            return false;
        }
        WaitMessage(left);
    }
}

bool PeekAndRemoveMessage(Message* message) {
    TakeSignal();
    if (queue.empty()) {
        PumpEvents();
    }
    if (!queue.empty()) {
        *message = queue.front();
        queue.pop_front();
        return true;
    }
    if (quitPosted) {
        quitPosted = false;
        *message = {nullptr, WM_QUIT, static_cast<WParam>(static_cast<i64>(quitCode)), 0};
        return true;
    }
    return false;
}

bool TranslateMessage(const Message* message) {
    return message != nullptr && (message->message == WM_KEYDOWN || message->message == WM_KEYUP);
}

i64 DispatchMessage(const Message* message) {
    if (message == nullptr || message->window == nullptr || !IsLive(message->window)) {
        return 0;
    }
    return message->window->procedure(message->window, message->message, message->wParam,
                                      message->lParam);
}

void PostMessage(WindowHandle window, u32 message, WParam wParam, i64 lParam) {
    Post(window, message, wParam, lParam);
}

void PostPointerMove(WindowHandle window, i64 lParam) {
    // A mouse reports far more often than the loop, which takes one message a
    // frame, can draw: unmerged moves would pile up and hold back every key
    // behind them. Consecutive moves become one, at the newest position.
    if (!queue.empty() && queue.back().window == window && queue.back().message == WM_MOUSEMOVE &&
        queue.back().fromPointer) {
        queue.back().lParam = lParam;
        return;
    }
    queue.push_back({window, WM_MOUSEMOVE, 0, lParam});
    queue.back().fromPointer = true;
}

void PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

i64 DefWindowProc(WindowHandle window, u32 message, WParam wParam, i64) {
    if (!IsLive(window)) {
        return 0;
    }
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        return window->procedure(window, WM_CLOSE, 0, 0);
    }
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

void ClearMessageQueue() {
    PumpEvents();
    queue.clear();
    quitPosted = false;
    quitCode = 0;
}

} // namespace platform
