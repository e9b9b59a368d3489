/*
 * Turns window messages into state on the recorded GLWindow and its InputState: size, activity,
 * keys, buttons and mouse position. A case that breaks out of the switch still passes its message
 * to the default handler afterwards, while one that returns swallows it.
 */
#include "platform/Messages.h"
#include "platform/Process.h"
#include "runtime/GLWindow.h"
#include "runtime/InputState.h"

using namespace platform;

namespace {
u32 LowWord(WParam value) {
    return static_cast<u32>(value & 0xFFFF);
}
u32 HighWord(WParam value) {
    return static_cast<u32>((value >> 16) & 0xFFFF);
}
} // namespace

// Finds its window through the recorded instance, never through the handle.
i64 GLWindow::WindowProc(WindowHandle hWnd, u32 message, WParam wParam, i64 lParam) {
    GLWindow* window = GetInstance();
    if (window == nullptr) {
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
    InputState* input = window->GetInput();
    // Size and mouse position come packed in lParam: 0x01E00280 has low word 640 and high word
    // 480.
    const WParam lWord = static_cast<WParam>(lParam);
    switch (message) {
    case WM_SYSCOMMAND:
        // No screen saver and no monitor power-down while the show runs.
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) {
            return 0;
        }
        break;
    case WM_SIZE:
        // Both sizes must be stored before Resize, which works from the stored values.
        window->SetHeight(static_cast<int>(HighWord(lWord)));
        window->SetWidth(static_cast<int>(LowWord(lWord)));
        window->Resize();
        break;
    case WM_ACTIVATE:
        // The high word is the minimised flag, so losing focus without being minimised leaves the
        // window active.
        window->SetActive(HighWord(wParam) == 0);
        break;
    case WM_CLOSE:
    case WM_QUIT:
        window->Kill();
        ExitProcess(0);
        return 0; // reached only when a test has taken over the exit
    case WM_KEYDOWN:
        input->SetKey(wParam, true);
        break;
    case WM_KEYUP:
        input->SetKey(wParam, false);
        break;
    case WM_MOUSEMOVE:
        input->SetMouseX(static_cast<int>(LowWord(lWord)));
        // Casting to i32 before the shift keeps the sign: a high word of 0xFFFF gives -1.
        input->SetMouseY(static_cast<i32>(static_cast<u32>(lWord)) >> 16);
        break;
    case WM_LBUTTONDOWN:
        input->SetLeftButton(true);
        break;
    case WM_LBUTTONUP:
        input->SetLeftButton(false);
        break;
    case WM_RBUTTONDOWN:
        input->SetRightButton(true);
        break;
    case WM_RBUTTONUP:
        input->SetRightButton(false);
        break;
    default:
        break;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
