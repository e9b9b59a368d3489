#include "platform/Messages.h"

#include <deque>

#include <emscripten/html5.h>

#include "WebWindowRecord.h"

// The message queue of the browser build. The page's key events arrive between
// animation frames and are queued at once as key messages of the show's window;
// the loop takes one message a frame, as on the desktop.
namespace platform {

namespace {

std::deque<Message> queue;
bool quitPosted = false;
int quitCode = 0;

void Post(WindowHandle window, u32 message, WParam wParam, i64 lParam) {
    queue.push_back({window, message, wParam, lParam});
}

// The page's key codes are the virtual-key codes for every key the show knows:
// letters and digits as their upper-case ASCII, the function keys, arrows,
// Escape, Return and the rest of the named ones.
u32 VirtualKeyOf(unsigned long keyCode) {
    const bool named = (keyCode >= 0x08 && keyCode <= 0x09) || keyCode == 0x0D ||
                       (keyCode >= 0x10 && keyCode <= 0x14) || keyCode == 0x1B ||
                       (keyCode >= 0x20 && keyCode <= 0x28) || keyCode == 0x2D || keyCode == 0x2E;
    const bool character = (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z');
    const bool pad = keyCode >= VK_NUMPAD0 && keyCode <= VK_NUMPAD0 + 9;
    const bool function = keyCode >= VK_F1 && keyCode <= VK_F12;
    return named || character || pad || function ? static_cast<u32>(keyCode) : 0;
}

// Keys whose browser meaning would take the page away from the show (scrolling,
// the developer tools) are kept from the browser while the show has the keyboard.
bool KeptFromBrowser(u32 key) {
    return key == VK_ESCAPE || key == VK_F12 || key == VK_SPACE ||
           (key >= VK_PRIOR && key <= VK_DOWN);
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    Window* window = KeyboardWindow();
    const u32 key = VirtualKeyOf(event->keyCode);
    if (window == nullptr || key == 0) {
        return EM_FALSE;
    }
    // Repeat count 1; bit 30 tells an auto-repeat, bit 31 a release.
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    const u32 flags = 1u | (event->repeat || !down ? 1u << 30 : 0u) | (down ? 0u : 1u << 31);
    Post(window, down ? WM_KEYDOWN : WM_KEYUP, key, static_cast<i32>(flags));
    return KeptFromBrowser(key) ? EM_TRUE : EM_FALSE;
}

bool listening = false;

} // namespace

void PostWindowMessage(Window* window, u32 message, WParam wParam, i64 lParam) {
    Post(window, message, wParam, lParam);
}

void ListenToKeys(bool listen) {
    if (listen == listening) {
        return;
    }
    listening = listen;
    const char* target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, listen ? OnKey : nullptr);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, listen ? OnKey : nullptr);
}

bool PeekAndRemoveMessage(Message* message) {
    if (!queue.empty()) {
        *message = queue.front();
        queue.pop_front();
        return true;
    }
    if (quitPosted) {
        quitPosted = false;
        *message = Message{};
        message->message = WM_QUIT;
        message->wParam = static_cast<WParam>(quitCode);
        return true;
    }
    return false;
}

bool MessageWaiting() {
    return !queue.empty() || quitPosted;
}

// A page cannot block its thread: the browser's next animation frame is its wait.
bool WaitMessage(i64) {
    return MessageWaiting();
}

bool WaitMessageUntil(i64) {
    return MessageWaiting();
}

bool TranslateMessage(const Message* message) {
    return message != nullptr && (message->message == WM_KEYDOWN || message->message == WM_KEYUP);
}

i64 DispatchMessage(const Message* message) {
    if (message == nullptr || message->window == nullptr) {
        return 0;
    }
    Window* window = LiveWindow(message->window);
    if (window == nullptr || window->procedure == nullptr) {
        return 0;
    }
    return window->procedure(window, message->message, message->wParam, message->lParam);
}

void PostMessage(WindowHandle window, u32 message, WParam wParam, i64 lParam) {
    Post(window, message, wParam, lParam);
}

void PostPointerMove(WindowHandle window, i64 lParam) {
    if (!queue.empty() && queue.back().fromPointer && queue.back().window == window) {
        queue.back().lParam = lParam;
        return;
    }
    queue.push_back({window, WM_MOUSEMOVE, 0, lParam, true});
}

void PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

i64 DefWindowProc(WindowHandle window, u32 message, WParam wParam, i64) {
    if (message == WM_SYSCOMMAND && wParam == SC_CLOSE) {
        Window* live = LiveWindow(window);
        if (live != nullptr && live->procedure != nullptr) {
            return live->procedure(window, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

void ClearMessageQueue() {
    queue.clear();
    quitPosted = false;
    quitCode = 0;
}

} // namespace platform
