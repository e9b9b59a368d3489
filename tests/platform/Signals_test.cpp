// SIGINT, SIGTERM and SIGHUP become the show's quit; a second one ends the process.
// Each case runs in a child process of its own: the signals' state is the process's.
#include "platform/Signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/Messages.h"

using namespace platform;

namespace {

// The quit a signal asked for, as the loop takes it: exit 0 when it came once,
// with the code, and the signal is remembered.
[[noreturn]] void TakeTheQuitOf(int signal) {
    ClearMessageQueue();
    QuitOnSignals();
    std::raise(signal);
    Message message;
    const bool quit = PeekAndRemoveMessage(&message) && message.message == WM_QUIT &&
                      message.wParam == WParam(128 + signal);
    const bool once = !PeekAndRemoveMessage(&message);
    std::exit(quit && once && QuitSignal() == signal ? 0 : 1);
}

TEST(Signals, EachBecomesAQuitWithItsExitCode) {
    EXPECT_EXIT(TakeTheQuitOf(SIGINT), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(TakeTheQuitOf(SIGTERM), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(TakeTheQuitOf(SIGHUP), testing::ExitedWithCode(0), "");
}

TEST(Signals, ASecondSignalEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            QuitOnSignals();
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}

TEST(Signals, TheProgramEndsByTheSignalThatEndedTheShow) {
    EXPECT_EXIT(EndBySignal(SIGINT), testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(EndBySignal(SIGTERM), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(EndBySignal(SIGHUP), testing::KilledBySignal(SIGHUP), "");
}

} // namespace
