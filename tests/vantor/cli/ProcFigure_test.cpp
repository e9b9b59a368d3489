// The kB figures capture plans its jobs with and bench reports, read from files
// laid out as /proc lays them out.

#include <gtest/gtest.h>

#include "support/TestFiles.h"
#include "vantor/cli/ProcFigure.h"

namespace {

TEST(ProcFigure, ReadsTheKeysFigureInBytesAndZeroWhereThereIsNone) {
    const std::filesystem::path status = TestFolder("proc_figure") / "status";
    WriteText(status, "Name:\tvantor\n"
                      "VmPeak:\t  901234 kB\n"
                      "VmHWM:\t    2048 kB\n"
                      "VmRSS:\t    1024 kB\n");
    EXPECT_EQ(ProcFigureBytes(status.string(), "VmHWM"), 2048.0 * 1024);
    EXPECT_EQ(ProcFigureBytes(status.string(), "VmRSS"), 1024.0 * 1024);
    // A key is the whole name before the colon, not the start of another.
    EXPECT_EQ(ProcFigureBytes(status.string(), "VmH"), 0);
    EXPECT_EQ(ProcFigureBytes(status.string(), "Threads"), 0);
    EXPECT_EQ(ProcFigureBytes((TestFolder("proc_figure") / "missing").string(), "VmHWM"), 0);
}

TEST(ProcFigure, ReadsThisMachinesMemInfo) {
    EXPECT_GT(ProcFigureBytes("/proc/meminfo", "MemAvailable"), 0);
    EXPECT_GT(ProcFigureBytes("/proc/self/status", "VmHWM"), 0);
}

} // namespace
