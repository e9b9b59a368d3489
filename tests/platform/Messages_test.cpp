#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Window.h"

using namespace platform;

namespace {

std::vector<u32> seen;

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
    void TearDown() override {
        DestroyWindow(window);
        UnregisterWindowClass("messages-test", nullptr);
        ClearMessageQueue();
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
    EXPECT_EQ(seen.size(), 1u);
    window = nullptr;
}

TEST_F(MessagesTest, DefaultCloseCommandClosesAndCloseDestroys) {
    Message command{window, WM_SYSCOMMAND, SC_CLOSE, 0};
    DispatchMessage(&command);
    EXPECT_EQ(seen, (std::vector<u32>{WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(window));
    window = nullptr;
}

} // namespace
