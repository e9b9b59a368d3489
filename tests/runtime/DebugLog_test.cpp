#include "runtime/DebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// The log is always "debug.log.txt" in the working directory; each test works
// in a directory of its own, since tests run in parallel processes.
class DebugLogTest : public testing::Test {
protected:
    void SetUp() override {
        saved = std::filesystem::current_path();
        const auto dir = std::filesystem::path(BREVANTI_BINARY_DIR) / "test-output" / "debug-log" /
                         testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        DebugLog::Close();
        std::filesystem::current_path(saved);
    }
    std::filesystem::path saved;
};

TEST_F(DebugLogTest, WritesMessagesAsFormattedAndCutsThemAt499Characters) {
    ASSERT_EQ(DebugLog::Open(), 0);
    DebugLog::Print("frame %d at %.2f s\n", 12, 1.5);
    DebugLog::Print("%s", std::string(600, 'x').c_str());
    // Flushed after every message: readable before Close.
    DebugLog::Print("a%cb", 0);
    EXPECT_EQ(ReadLog(), "frame 12 at 1.50 s\n" + std::string(499, 'x') + std::string("a\0b", 3));
    DebugLog::Close();
}

TEST_F(DebugLogTest, OpeningEmptiesTheFileAndPrintingWhileClosedDoesNothing) {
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
