#pragma once

#include "base/IntTypes.h"
#include "platform/Handles.h"

// The message queue of the show's one thread. Window-system events arrive as
// the messages a window procedure knows, with virtual-key codes for keys.
namespace platform {

// Message codes.
constexpr u32 WM_SIZE = 0x0005;
constexpr u32 WM_ACTIVATE = 0x0006;
constexpr u32 WM_CLOSE = 0x0010;
constexpr u32 WM_QUIT = 0x0012;
constexpr u32 WM_KEYDOWN = 0x0100;
constexpr u32 WM_KEYUP = 0x0101;
constexpr u32 WM_SYSCOMMAND = 0x0112;
constexpr u32 WM_MOUSEMOVE = 0x0200;
constexpr u32 WM_LBUTTONDOWN = 0x0201;
constexpr u32 WM_LBUTTONUP = 0x0202;
constexpr u32 WM_RBUTTONDOWN = 0x0204;
constexpr u32 WM_RBUTTONUP = 0x0205;

// System commands (wParam of WM_SYSCOMMAND).
constexpr WParam SC_CLOSE = 0xF060;
constexpr WParam SC_SCREENSAVE = 0xF140;
constexpr WParam SC_MONITORPOWER = 0xF170;

// Activation states (low word of WM_ACTIVATE's wParam; the high word is
// non-zero when the window is minimised).
constexpr WParam WA_INACTIVE = 0;
constexpr WParam WA_ACTIVE = 1;

// Virtual-key codes that have names; letters and digits are their upper-case
// ASCII codes.
constexpr u32 VK_BACK = 0x08;
constexpr u32 VK_TAB = 0x09;
constexpr u32 VK_RETURN = 0x0D;
constexpr u32 VK_SHIFT = 0x10;
constexpr u32 VK_CONTROL = 0x11;
constexpr u32 VK_MENU = 0x12;
constexpr u32 VK_PAUSE = 0x13;
constexpr u32 VK_CAPITAL = 0x14;
constexpr u32 VK_ESCAPE = 0x1B;
constexpr u32 VK_SPACE = 0x20;
constexpr u32 VK_PRIOR = 0x21;
constexpr u32 VK_NEXT = 0x22;
constexpr u32 VK_END = 0x23;
constexpr u32 VK_HOME = 0x24;
constexpr u32 VK_LEFT = 0x25;
constexpr u32 VK_UP = 0x26;
constexpr u32 VK_RIGHT = 0x27;
constexpr u32 VK_DOWN = 0x28;
constexpr u32 VK_INSERT = 0x2D;
constexpr u32 VK_DELETE = 0x2E;
constexpr u32 VK_NUMPAD0 = 0x60;
constexpr u32 VK_F1 = 0x70;
constexpr u32 VK_F12 = 0x7B;

struct Message {
    WindowHandle window = nullptr; // empty for thread messages (WM_QUIT)
    u32 message = 0;
    WParam wParam = 0;
    i64 lParam = 0;
    bool fromPointer = false; // a move of the pointer itself, not a posted message
};

// Packs two 16-bit values as a window system packs sizes and positions.
constexpr i64 MakeLParam(u32 low, u32 high) {
    return static_cast<i64>(static_cast<i32>((high & 0xFFFF) << 16 | (low & 0xFFFF)));
}

// Takes the oldest waiting message without blocking; false when none waits. A
// posted quit is delivered only once no other message is waiting.
bool PeekAndRemoveMessage(Message* message);
// True when a message waits, without taking it.
bool MessageWaiting();
// Waits until a message is waiting or nanoseconds have passed, whichever comes
// first, asleep rather than polling; true when one waits (the next
// PeekAndRemoveMessage takes it). Window-system events that make no message
// (an expose, say) do not end the wait. With no display there are only posted
// messages, and the time is slept through.
bool WaitMessage(i64 nanoseconds);
// The same until the clock (platform/Counter.h) reads clockTicks. A virtual clock
// has no time to wait through: with no message waiting it is moved on to
// clockTicks at once, as though the time had passed with nothing coming, which
// is how tests drive the idle passes of a loop.
bool WaitMessageUntil(i64 clockTicks);
// Key messages need no translation here (nothing reads character messages);
// kept so that the loop reads as peek, translate, dispatch.
bool TranslateMessage(const Message* message);
// Runs the procedure of the message's window class; 0 for thread messages and
// for windows that are gone.
i64 DispatchMessage(const Message* message);

void PostMessage(WindowHandle window, u32 message, WParam wParam, i64 lParam);
// The pointer moved over the window (lParam packs x and y as WM_MOUSEMOVE
// does). A move that directly follows another waiting move of the same window
// replaces its position instead of queueing behind it, as a window system
// keeps one pending pointer move; posted messages are never merged.
void PostPointerMove(WindowHandle window, i64 lParam);
void PostQuitMessage(int exitCode);

// What a window procedure returns for messages it leaves alone: the system's
// close command becomes WM_CLOSE to the same procedure, WM_CLOSE destroys the
// window, everything else is 0.
i64 DefWindowProc(WindowHandle window, u32 message, WParam wParam, i64 lParam);

// Forgets every waiting message and a posted quit (tests start clean).
void ClearMessageQueue();

} // namespace platform
