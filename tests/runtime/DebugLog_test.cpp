#include "runtime/DebugLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadLog() {
    std::ifstream file("debug.log.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DebugLog, WritesMessagesAsFormattedAndCutsThemAt499Characters) {
    ASSERT_EQ(DebugLog::Open(), 0);
    DebugLog::Print("frame %d at %.2f s\n", 12, 1.5);
    DebugLog::Print("%s", std::string(600, 'x').c_str());
    // Flushed after every message: readable before Close.
    EXPECT_EQ(ReadLog(), "frame 12 at 1.50 s\n" + std::string(499, 'x'));
    DebugLog::Close();
}

TEST(DebugLog, OpeningEmptiesTheFileAndPrintingWhileClosedDoesNothing) {
    ASSERT_EQ(DebugLog::Open(), 0);
    DebugLog::Print("old");
    DebugLog::Close();
    DebugLog::Print("after close");
    ASSERT_EQ(DebugLog::Open(), 0);
    DebugLog::Print("new");
    DebugLog::Close();
    EXPECT_EQ(ReadLog(), "new");
}

} // namespace
