/*
 * Sends window messages through the platform's queue to the window procedure and checks what
 * changes in the GLWindow, its input state, or the recorded exits and message boxes. Deliver
 * handles one message at a time and hands back the procedure's result. The exit hook and message
 * box sink turn process exits and error boxes into vector entries, so a test carries on after the
 * procedure has asked to exit. Queue, hooks and class registration are shared platform state,
 * which SetUp prepares and TearDown clears.
 */
#include "runtime/GLWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "runtime/InputState.h"

using namespace platform;

namespace {

// Messages reach the procedure as in the show: posted to a window of the
// procedure's class, taken from the queue and dispatched. No display needed.
class WindowProcTest : public testing::Test {
protected:
    void SetUp() override {
        // A message left in the queue could be taken by Deliver in place of its own.
        ClearMessageQueue();
        // The lambdas capture nothing, so they convert to plain function pointers; the fixture
        // reaches them through the void pointer.
        SetExitHook(
            [](int code, void* self) {
                static_cast<WindowProcTest*>(self)->exitCodes.push_back(code);
            },
            this);
        SetMessageBoxSink(
            [](const char* text, const char*, void* self) {
                static_cast<WindowProcTest*>(self)->boxes.push_back(text);
            },
            this);
        // A window object that was never created has no module; its class is
        // registered the same way so that Kill can unregister it.
        WindowClass windowClass;
        windowClass.procedure = &GLWindow::WindowProc;
        windowClass.className = GLWindow::kClassName;
        ASSERT_TRUE(RegisterWindowClass(windowClass));
        // The class has to be registered first, since the window is created by class name.
        target = CreateMessageWindow(GLWindow::kClassName);
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override {
        DestroyWindow(target);
        // A test that made Kill run has already unregistered the class, so there may be nothing
        // left to remove here.
        UnregisterWindowClass(GLWindow::kClassName, nullptr);
        // The hooks hold a pointer to this fixture and must be gone before it is destroyed.
        SetExitHook(nullptr, nullptr);
        SetMessageBoxSink(nullptr, nullptr);
        ClearMessageQueue();
    }

    i64 Deliver(u32 message, WParam wParam, LParam lParam) {
        PostMessage(target, message, wParam, lParam);
        Message taken;
        EXPECT_TRUE(PeekAndRemoveMessage(&taken));
        TranslateMessage(&taken);
        return DispatchMessage(&taken);
    }

    GLWindow window{nullptr};
    // Receives the messages. It is a separate platform window that the GLWindow above did not
    // create, yet the procedure's changes are expected in that GLWindow.
    WindowHandle target = nullptr;
    std::vector<int> exitCodes;
    std::vector<std::string> boxes;
};

struct Sent {
    u32 message;
    WParam wParam;
    LParam lParam;
};

// The check runs once, after all messages of the case, so a sequence is judged by its end state.
struct ProcCase {
    const char* name;
    std::vector<Sent> messages;
    std::function<void(GLWindow&)> check;
};

// In the last case 1 << 16 sets the high word of wParam, the minimised flag, while the low word
// still says active; the flag has to win.
const std::vector<ProcCase>& Cases() {
    static const std::vector<ProcCase> cases = {
        {"key down sets the flag",
         {{WM_KEYDOWN, VK_F12, 0}},
         [](GLWindow& w) { EXPECT_TRUE(w.GetInput()->IsKeyDown(VK_F12)); }},
        {"auto-repeat downs keep it set, the up clears it",
         {{WM_KEYDOWN, VK_ESCAPE, 1}, {WM_KEYDOWN, VK_ESCAPE, 1 << 30}, {WM_KEYUP, VK_ESCAPE, 0}},
         [](GLWindow& w) { EXPECT_FALSE(w.GetInput()->IsKeyDown(VK_ESCAPE)); }},
        {"a code beyond the table is ignored",
         {{WM_KEYDOWN, 256 + VK_ESCAPE, 0}},
         [](GLWindow& w) {
             // Cut to 8 bits, 256 + VK_ESCAPE would become VK_ESCAPE, so the wrapped code is
             // checked as well as the full one.
             EXPECT_FALSE(w.GetInput()->IsKeyDown(VK_ESCAPE));
             EXPECT_FALSE(w.GetInput()->IsKeyDown(256 + VK_ESCAPE));
         }},
        {"mouse x is the unsigned low word",
         {{WM_MOUSEMOVE, 0, MakeLParam(0xFFFF, 7)}},
         [](GLWindow& w) {
             // Read as a signed 16-bit number, 0xFFFF would be -1.
             EXPECT_EQ(w.GetInput()->GetMouseX(), 65535);
             EXPECT_EQ(w.GetInput()->GetMouseY(), 7);
         }},
        {"mouse y keeps its sign",
         {{WM_MOUSEMOVE, 0, MakeLParam(12, 0xFFFE)}},
         [](GLWindow& w) {
             EXPECT_EQ(w.GetInput()->GetMouseX(), 12);
             // 0xFFFE is 65534 unsigned and -2 as a signed 16-bit number.
             EXPECT_EQ(w.GetInput()->GetMouseY(), -2);
         }},
        {"buttons",
         {{WM_LBUTTONDOWN, 0, 0}, {WM_RBUTTONDOWN, 0, 0}, {WM_RBUTTONUP, 0, 0}},
         [](GLWindow& w) {
             EXPECT_TRUE(w.GetInput()->IsLeftButtonDown());
             EXPECT_FALSE(w.GetInput()->IsRightButtonDown());
         }},
        {"size stores width and height",
         {{WM_SIZE, 0, MakeLParam(800, 600)}},
         [](GLWindow& w) {
             EXPECT_EQ(w.GetWidth(), 800);
             EXPECT_EQ(w.GetHeight(), 600);
         }},
        {"size with height 0 stores 1",
         {{WM_SIZE, 0, MakeLParam(640, 0)}},
         [](GLWindow& w) {
             EXPECT_EQ(w.GetWidth(), 640);
             // With at least 1 stored, a width-to-height ratio never divides by 0.
             EXPECT_EQ(w.GetHeight(), 1);
         }},
        {"activation",
         {{WM_ACTIVATE, WA_ACTIVE, 0}},
         [](GLWindow& w) { EXPECT_TRUE(w.IsActive()); }},
        {"activation while minimised is inactive",
         {{WM_ACTIVATE, WA_ACTIVE, 0}, {WM_ACTIVATE, WA_ACTIVE | (1u << 16), 0}},
         [](GLWindow& w) { EXPECT_FALSE(w.IsActive()); }},
    };
    return cases;
}

TEST_F(WindowProcTest, EachMessageUpdatesTheWindowOrItsInput) {
    for (const ProcCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so input and activation are cleared before each. Width and
        // height are not, but the size cases overwrite both.
        window.GetInput()->Reset();
        window.SetActive(false);
        for (const Sent& sent : c.messages) {
            Deliver(sent.message, sent.wParam, sent.lParam);
        }
        c.check(window);
    }
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowProcTest, ScreenSaverAndMonitorPowerDownAreRefused) {
    // The result 0 marks the command as handled, so the system does not go on to start the screen
    // saver.
    EXPECT_EQ(Deliver(WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(Deliver(WM_SYSCOMMAND, SC_MONITORPOWER, 0), 0);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(IsWindow(target));
}

TEST_F(WindowProcTest, OtherSystemCommandsGetDefaultProcessing) {
    // The default for the system's close command is a close message.
    Deliver(WM_SYSCOMMAND, SC_CLOSE, 0);
    // One Deliver is enough, so the default processing must pass the close message on within the
    // same dispatch instead of leaving it in the queue.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(WindowProcTest, CloseAndQuitKillTheWindowAndExitWithZero) {
    for (u32 message : {WM_CLOSE, WM_QUIT}) {
        SCOPED_TRACE(message);
        // Without this the second round would find two exit codes.
        exitCodes.clear();
        // Kill removed the class in the first round. It is registered again so that its absence at
        // the end proves that Kill ran in this round too.
        if (!IsWindowClassRegistered(GLWindow::kClassName)) {
            WindowClass windowClass;
            windowClass.procedure = &GLWindow::WindowProc;
            windowClass.className = GLWindow::kClassName;
            ASSERT_TRUE(RegisterWindowClass(windowClass));
        }
        Deliver(message, 0, 0);
        EXPECT_EQ(exitCodes, std::vector<int>{0});
        // Kill has run: the class it registered is gone, and nothing failed.
        EXPECT_FALSE(IsWindowClassRegistered(GLWindow::kClassName));
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(WindowProcTest, OtherMessagesChangeNothing) {
    // Known sizes are set first so that a stray write would show.
    window.SetWidth(640);
    window.SetHeight(480);
    EXPECT_EQ(Deliver(0x0400, 1, 2), 0);
    EXPECT_EQ(window.GetWidth(), 640);
    EXPECT_EQ(window.GetHeight(), 480);
    EXPECT_TRUE(exitCodes.empty());
}

} // namespace
