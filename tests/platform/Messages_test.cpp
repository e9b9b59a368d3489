/*
 * Checks the message queue, dispatch and waiting through a real message window whose procedure
 * records what reaches it. Posted messages are either taken off the queue and compared, or built
 * by hand and dispatched, so that queue order and procedure calls are tested apart. The queue, the
 * record and the clock outlive a single test, so the fixture resets them around each one.
 */
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/Counter.h"
#include "platform/Window.h"

using namespace platform;

namespace {

std::vector<u32> seen;

// Recording comes before the default handling, so a message that the default handling sends on to
// this procedure is listed after the one that caused it.
i64 Record(WindowHandle window, u32 message, WParam wParam, LParam lParam) {
    seen.push_back(message);
    return DefWindowProc(window, message, wParam, lParam);
}

class MessagesTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMessageQueue();
        seen.clear();
        WindowClass windowClass;
        windowClass.procedure = Record;
        windowClass.className = "messages-test";
        ASSERT_TRUE(RegisterWindowClass(windowClass));
        window = CreateMessageWindow("messages-test");
        ASSERT_NE(window, nullptr);
    }
    // Runs after a failed assertion too, so a virtual clock or leftover messages do not reach the
    // next test. The window goes before the class it was made from.
    void TearDown() override {
        DestroyWindow(window);
        UnregisterWindowClass("messages-test", nullptr);
        ClearMessageQueue();
        UseRealCounter();
    }
    WindowHandle window = nullptr;
};

TEST_F(MessagesTest, QuitComesOnlyAfterEveryOtherWaitingMessage) {
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostQuitMessage(7);
    PostMessage(window, WM_KEYUP, VK_ESCAPE, 0);
    Message message;
    ASSERT_TRUE(PeekAndRemoveMessage(&message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekAndRemoveMessage(&message));
    EXPECT_EQ(message.message, WM_KEYUP);
    ASSERT_TRUE(PeekAndRemoveMessage(&message));
    EXPECT_EQ(message.message, WM_QUIT);
    // The quit carries its exit code in wParam and belongs to no window.
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(message.window, nullptr);
    EXPECT_FALSE(PeekAndRemoveMessage(&message));
}

TEST_F(MessagesTest, DispatchRunsTheClassProcedureOfLiveWindowsOnly) {
    Message message{window, WM_SIZE, 0, MakeLParam(640, 480)};
    DispatchMessage(&message);
    EXPECT_EQ(seen, std::vector<u32>{WM_SIZE});
    Message quit{nullptr, WM_QUIT, 0, 0};
    EXPECT_EQ(DispatchMessage(&quit), 0);
    ASSERT_TRUE(DestroyWindow(window));
    DispatchMessage(&message);
    // Still the one WM_SIZE: neither the quit, which has no window, nor the message to the
    // destroyed window reached Record.
    EXPECT_EQ(seen.size(), 1u);
    // Keeps TearDown from destroying the same handle again.
    window = nullptr;
}

TEST_F(MessagesTest, DefaultCloseCommandClosesAndCloseDestroys) {
    Message command{window, WM_SYSCOMMAND, SC_CLOSE, 0};
    DispatchMessage(&command);
    // Both entries come from one dispatch: the default handling of SC_CLOSE calls Record again
    // with WM_CLOSE, whose own default handling destroys the window.
    EXPECT_EQ(seen, (std::vector<u32>{WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(window));
    window = nullptr;
}

// The pointer reports far faster than the show draws, and every message costs
// the loop a frame: waiting moves merge into the newest, in their place among
// the other messages. Moves posted by a program are its own and stay apart.
TEST_F(MessagesTest, WaitingPointerMovesMergeIntoTheNewest) {
    PostPointerMove(window, MakeLParam(1, 1));
    PostPointerMove(window, MakeLParam(2, 2));
    PostPointerMove(window, MakeLParam(3, 3));
    PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostPointerMove(window, MakeLParam(4, 4));
    PostPointerMove(window, MakeLParam(5, 5));
    PostMessage(window, WM_MOUSEMOVE, 0, MakeLParam(6, 6));
    PostMessage(window, WM_MOUSEMOVE, 0, MakeLParam(7, 7));
    PostPointerMove(window, MakeLParam(8, 8));

    struct Taken {
        u32 message;
        i64 lParam;
    };
    std::vector<Taken> taken;
    Message message;
    while (PeekAndRemoveMessage(&message)) {
        taken.push_back({message.message, message.lParam});
    }
    // Nine posts leave six messages: 1 and 2 give way to 3, the key-down keeps 3 and 5 apart, and
    // 8 does not replace the posted 7 although both are WM_MOUSEMOVE.
    const std::vector<Taken> expected = {
        {WM_MOUSEMOVE, MakeLParam(3, 3)}, {WM_KEYDOWN, 0},
        {WM_MOUSEMOVE, MakeLParam(5, 5)}, {WM_MOUSEMOVE, MakeLParam(6, 6)},
        {WM_MOUSEMOVE, MakeLParam(7, 7)}, {WM_MOUSEMOVE, MakeLParam(8, 8)},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(taken.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(taken[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(taken[i].lParam, expected[i].lParam) << "message " << i;
    }
}

// A wait ends at once for a message already waiting (a posted quit is one), and
// with none it sleeps its time through.
TEST_F(MessagesTest, AWaitEndsForAWaitingMessageOrAfterItsTime) {
    PostMessage(window, WM_KEYDOWN, VK_F12, 0);
    // The time is in nanoseconds, here a minute. The wait leaves the message queued for the peek
    // below.
    EXPECT_TRUE(WaitMessage(60'000'000'000));
    Message message;
    ASSERT_TRUE(PeekAndRemoveMessage(&message));
    PostQuitMessage(0);
    EXPECT_TRUE(WaitMessage(60'000'000'000));
    // Empties the queue, or the timed wait below would end at once.
    ASSERT_TRUE(PeekAndRemoveMessage(&message));

    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitMessage(20'000'000));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
}

// On a virtual clock the wait moves the clock on to its time, unless a message
// waits; a clock already past it stays.
TEST_F(MessagesTest, AWaitOnAVirtualClockMovesItToTheTime) {
    UseVirtualCounter(60);
    i64 clock = 0;
    EXPECT_FALSE(WaitMessageUntil(5));
    QueryClock(&clock);
    EXPECT_EQ(clock, 5);
    // Tick 3 is already past at clock 5, so the wait must not turn the clock back.
    EXPECT_FALSE(WaitMessageUntil(3));
    QueryClock(&clock);
    EXPECT_EQ(clock, 5);
    PostMessage(window, WM_MOUSEMOVE, 0, 0);
    // The waiting message ends the wait before the clock moves, so it reads 5, not 9, and the
    // message is still there to take.
    EXPECT_TRUE(WaitMessageUntil(9));
    QueryClock(&clock);
    EXPECT_EQ(clock, 5);
    EXPECT_TRUE(MessageWaiting());
}

} // namespace
