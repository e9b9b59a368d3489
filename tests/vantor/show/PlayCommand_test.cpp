// vantor play's command line and its window title. The player itself runs in
// tests/vantor/show/ShowPlayer_gltest.cpp and tests/e2e/vantor_play.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Timeline.h"
#include "support/TestFiles.h"
#include "support/Vantor.h"
#include "vantor/capture/CaptureSchedule.h"
#include "vantor/show/ShowPlayer.h"

namespace {

// Wrong arguments are refused before any window is made, so they run here.
TEST(VantorPlay, WrongArgumentsAreRefusedWithTheUsage) {
    const std::string usage = "usage: vantor play [--seek T] [--fps N] [--scale N | --fullscreen] "
                              "[--paused] [--loop] [--gl driver|es2] [--shots DIR]\n";
    const struct {
        std::vector<std::string> arguments; // after "play"
        const char* says;
    } cases[] = {
        {{"--seek", "1:1"}, "--seek wants a time such as 150, 27.35 or 2:30.5, not '1:1'"},
        // The last frame is the first past 161 s, as capture has it: 161.0167 s at 60
        // fps, 161.1 at 10.
        {{"--seek", "161.02"},
         "--seek 161.02 lies past the end of the show (its last frame at 60 fps is 9661, t = "
         "161.0167 s)"},
        {{"--seek", "2:41.02"},
         "--seek 2:41.02 lies past the end of the show (its last frame at 60 fps is 9661, t = "
         "161.0167 s)"},
        {{"--seek", "161.11", "--fps", "10"},
         "--seek 161.11 lies past the end of the show (its last frame at 10 fps is 1611, t = "
         "161.1000 s)"},
        {{"--fps", "0"}, "--fps wants a whole number of frames per second from 1 to 1000"},
        {{"--fps", "60.5"}, "--fps wants a whole number of frames per second from 1 to 1000"},
        {{"--scale", "9"}, "--scale wants a whole number from 1 to 8"},
        {{"--gl", "gles2"}, "--gl wants driver or es2, not 'gles2'"},
        {{"--scale", "2", "--fullscreen"}, "--fullscreen chooses its own scale; leave out --scale"},
        {{"--paused", "--paused"}, "--paused is given more than once"},
        {{"now"}, "unexpected 'now'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"play"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const VantorRun run = RunVantor(arguments);
        EXPECT_EQ(run.exit, 2) << c.says;
        EXPECT_EQ(run.out, "") << c.says;
        const std::string starts = std::string("vantor play: ") + c.says + "\n" + usage;
        EXPECT_EQ(run.err.substr(0, starts.size()), starts);
    }
}

TEST(VantorPlay, AFolderForTheFramesThatCannotBeWrittenIsRefusedAtOnce) {
    const std::string file = (TestFolder("play") / "shots_plain_file").string();
    WriteText(file, "");
    const struct {
        std::string shots;
        std::string why;
    } cases[] = {
        {"/nonexistent/frames", "No such file or directory"},
        {file, "it is not a folder"},
        {"/dev/full", "it is not a folder"},
    };
    for (const auto& c : cases) {
        const VantorRun run = RunVantor({"play", "--shots", c.shots});
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err,
                  "vantor play: cannot save frames into '" + c.shots + "': " + c.why + "\n");
    }
}

// The title names the moment as the show's timeline sees the single-precision
// show time: the hundredths cut, not rounded, the flashes and the gap at 99.0 s.
TEST(VantorPlay, TheTitleSaysTheTimeThePartAndThePause) {
    const struct {
        float time;
        bool paused;
        bool readout;
        int fps;
        const char* title;
    } cases[] = {
        {0.0f, false, false, 0, "vantor play  0.00 s  part 1 (title)"},
        {70.1f, false, false, 0, "vantor play  70.10 s  part 2 (DNA)"}, // 70.0999985
        {65.35f, true, false, 0, "vantor play  65.35 s  white flash  paused"},
        {99.0f, false, false, 0, "vantor play  99.00 s  between parts"},
        {85.0f, false, true, -1, "vantor play  85.00 s  part 3 (logo)  ... fps"},
        {150.297f, true, true, 59, "vantor play  150.29 s  part 4 (cube)  paused  59 fps"},
        {161.1f, false, false, 0, "vantor play  161.10 s  part 4 (cube)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerTitle(c.time, c.paused, c.readout, c.fps), c.title);
    }
    EXPECT_EQ(SeekingTitle(150.0f, 43), "vantor play  seeking 150.00 s  43%");
    EXPECT_EQ(SeekingTitle(150.0f, 43, 11.6), "vantor play  seeking 150.00 s  43%  12 s left");
    // A single step at 60 frames a second shows in the title.
    EXPECT_EQ(PlayerTitle(70.0f + 1.0f / 60.0f, true, false, 0),
              "vantor play  70.01 s  part 2 (DNA)  paused");
}

// The time in a saved frame's name takes capture back to that frame, for every
// frame of the show at the player's frame rates; rounded, a third of the frames at
// 60 a second named the next frame.
TEST(ShotTime, NamesTheFrameCaptureTakesAtIt) {
    for (long fps : {60L, 30L, 7L, 999L, 1000L}) {
        const int last = LastShowFrame(fps);
        for (int frame = 0; frame <= last; ++frame) {
            const std::string at = ShotTime(frame, fps);
            Decimal time;
            ASSERT_TRUE(ParseDecimal(at, time)) << at;
            CaptureSchedule schedule(fps);
            schedule.AddFirstFrameAtOrAfter(time);
            ASSERT_EQ(schedule.LastSavedFrame(), frame) << at << " at " << fps << " fps";
        }
    }
    EXPECT_EQ(ShotTime(4200, 60), "70.000");
    EXPECT_EQ(ShotTime(4206, 60), "70.100");
    EXPECT_EQ(ShotTime(1, 60), "0.016");
}

} // namespace
