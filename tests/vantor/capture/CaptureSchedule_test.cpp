// Which frames vantor capture saves, from the times given on its command line.
#include "vantor/capture/CaptureSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Vantor.h"
#include "vantor/cli/ShowTime.h"

namespace {

// EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used here. Bad text
// therefore fails the test but lets it go on.
Decimal Time(const std::string& text) {
    Decimal value;
    EXPECT_TRUE(ParseDecimal(text, value)) << text;
    return value;
}

// A Decimal is units / scale, with scale the power of ten for the digits after the point. Written
// zeros at the end count: 007.50 is 750 / 100, not 75 / 10.
TEST(CaptureSchedule, TimesAreReadAsExactDecimals) {
    const struct {
        const char* text;
        i64 units;
        i64 scale;
    } good[] = {
        {"70", 70, 1},        {"27.35", 2735, 100},     {".5", 5, 10},
        {"5.", 5, 1},         {"0.000001", 1, 1000000}, {"100000", 100000, 1},
        {"007.50", 750, 100},
    };
    for (const auto& c : good) {
        Decimal value;
        ASSERT_TRUE(ParseDecimal(c.text, value)) << c.text;
        EXPECT_EQ(value.units, c.units) << c.text;
        EXPECT_EQ(value.scale, c.scale) << c.text;
        EXPECT_FALSE(value.infinite) << c.text;
    }
    // At most six digits may follow the point, and 100000 is the largest value, so even 100000.5
    // is refused. Signs, exponents and spaces aren't taken either.
    for (const char* bad :
         {"", ".", "1.2.3", "-1", "+1", "1e3", " 1", "1,5", "0.0000001", "100000.5", "100001"}) {
        Decimal value{42, 1, false};
        EXPECT_FALSE(ParseDecimal(bad, value)) << bad;
        EXPECT_EQ(value.units, 42) << bad; // left alone
    }
    std::vector<Decimal> list;
    ASSERT_TRUE(ParseDecimalList("1,2.5,.25", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].units, 25);
    EXPECT_EQ(list[2].scale, 100);
    for (const char* bad : {"", "1,", ",1", "1,,2", "1;2"}) {
        // One element is put in first to show that a failed parse neither clears nor extends the
        // list, even where a valid time comes before the fault, as in "1,".
        std::vector<Decimal> untouched = {Decimal{}};
        EXPECT_FALSE(ParseDecimalList(bad, untouched)) << bad;
        EXPECT_EQ(untouched.size(), 1u) << bad;
    }
}

// Times on the command line may also be M:SS and H:MM:SS, each with a fraction.
TEST(CaptureSchedule, ShowTimesTakeMinutesAndHours) {
    // The parts are folded into seconds: 2:30.5 is 150.5 s, or 1505 / 10. Leading minutes may pass
    // 59 when no hours are given, so 1666:40 is 1666 * 60 + 40 = 100000, the same limit as for
    // plain seconds.
    const struct {
        const char* text;
        i64 units;
        i64 scale;
    } good[] = {
        {"150", 150, 1},         {"27.35", 2735, 100},    {"2:30", 150, 1},
        {"2:30.5", 1505, 10},    {"0:05.25", 525, 100},   {"1:00:00", 3600, 1},
        {"0:02:41.1", 1611, 10}, {"27:46:40", 100000, 1}, {"1666:40", 100000, 1},
    };
    for (const auto& c : good) {
        Decimal value;
        ASSERT_TRUE(ParseShowTime(c.text, value)) << c.text;
        EXPECT_EQ(value.units, c.units) << c.text;
        EXPECT_EQ(value.scale, c.scale) << c.text;
    }
    // After a colon a part needs exactly two digits and a value below 60, and a fraction may stand
    // on the seconds alone. 27:46:40.5 and 1666:41 are well formed but come out above 100000 s.
    for (const char* bad :
         {":30", "2:", "2:3", "2:60", "2:030", "1:2:30", "1:60:00", "1:00:00:00", "1.5:30",
          "2:30:", "-1:30", "27:46:40.5", "1666:41", "x:30", "2:3a", "2:30.1234567"}) {
        Decimal value{42, 1, false};
        EXPECT_FALSE(ParseShowTime(bad, value)) << bad;
        EXPECT_EQ(value.units, 42) << bad; // left alone
    }
    std::vector<Decimal> list;
    ASSERT_TRUE(ParseShowTimeList("1:05,70.5,0:01:10", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].units, 65);
    EXPECT_EQ(list[1].units, 705);
    EXPECT_EQ(list[2].units, 70);
}

TEST(CaptureSchedule, FramesAtAndAfterTimesWithoutRounding) {
    // 27.35 s at 60 fps is frame 1641 exactly; a binary 27.35 * 60 is not.
    CaptureSchedule at60(60);
    at60.AddFirstFrameAtOrAfter(Time("27.35"));
    at60.AddFirstFrameAtOrAfter(Time("0.001")); // between frames 0 and 1: frame 1
    std::string problem;
    ASSERT_TRUE(at60.Check(problem)) << problem;
    EXPECT_TRUE(at60.Saves(1641));
    EXPECT_TRUE(at60.Saves(1));
    EXPECT_FALSE(at60.Saves(0));
    EXPECT_FALSE(at60.Saves(1640));
    EXPECT_FALSE(at60.Saves(1642));
    EXPECT_EQ(at60.LastSavedFrame(), 1641);
    // Frames count from 0 and those before the last saved one are run as well, hence 1641 + 1.
    EXPECT_EQ(at60.FramesToRun(), 1642);

    // A range keeps both ends: 1 s to 2 s at 10 fps is frames 10 to 20.
    CaptureSchedule at10(10);
    at10.AddRange(Time("1"), Time("2"));
    ASSERT_TRUE(at10.Check(problem)) << problem;
    // Two frames past each end are tried, so a range that is off by one at either side fails.
    for (int index = 8; index <= 22; ++index) {
        EXPECT_EQ(at10.Saves(index), index >= 10 && index <= 20) << index;
    }
    // --to between frames ends at the frame before it.
    CaptureSchedule between(10);
    // At 10 fps 0.25 s falls at 2.5 frames and 0.55 s at 5.5. The start goes up to 3 and the end
    // down to 5, so the saved frames lie inside the span.
    between.AddRange(Time("0.25"), Time("0.55"));
    EXPECT_EQ(between.Saves(2), false);
    EXPECT_EQ(between.Saves(3), true);
    EXPECT_EQ(between.LastSavedFrame(), 5);
}

TEST(CaptureSchedule, TheShowEndsAtTheFirstFramePastItsLastSecond) {
    // The stopwatch's single-precision time of frame 9660 at 60 fps is 161 s, not
    // past the end; frame 9661 is the show's last.
    CaptureSchedule all(60);
    // The range runs from 0 to infinity, and its open end is cut at the show's last frame.
    all.AddRange(Decimal{}, Decimal::Infinite());
    std::string problem;
    ASSERT_TRUE(all.Check(problem)) << problem;
    EXPECT_EQ(all.LastShowFrame(), 9661);
    EXPECT_EQ(all.LastSavedFrame(), 9661);
    EXPECT_TRUE(all.Saves(0));

    CaptureSchedule late(60);
    // Adding a time past the end, 500 * 60 = frame 30000, isn't refused at once; Check reports it.
    late.AddFirstFrameAtOrAfter(Time("500"));
    EXPECT_FALSE(late.Check(problem));
    EXPECT_EQ(problem, "frame 30000 lies past the end of the show (its last frame at 60 fps is "
                       "9661, t = 161.0167 s)");

    CaptureSchedule backwards(60);
    backwards.AddRange(Time("10"), Time("5"));
    EXPECT_FALSE(backwards.Check(problem));
    EXPECT_EQ(problem, "--from lies after --to: no frame would be saved");
}

// Wrong arguments are refused before the show is started, so they run here.
TEST(VantorCapture, WrongArgumentsAreRefusedWithTheUsage) {
    const std::string usage =
        "usage: vantor capture [--fps N] [--from T] [--to T] [--at T1,T2,...] [--scale N] "
        "[--gl driver|es2] [--jobs N] [--frames DIR] [--audio FILE.wav] [--video FILE.mp4]\n";
    // The wording depends on the mix of options: --from 5 --to 3 alone would save nothing, but
    // with --at 2 a frame would remain, so the text speaks of the range alone. From 50.001 to
    // 50.01 holds no frame since 50.001 * 60 = 3000.06 goes up to 3001 while 3000.6 goes down to
    // 3000. --fps=30 and --fps 20 count as one option given twice.
    const struct {
        std::vector<std::string> arguments; // after "capture"
        const char* says;
    } cases[] = {
        {{}, "say what to capture: --frames DIR, --audio FILE.wav or --video FILE.mp4"},
        {{"--frames"}, "--frames needs a value (DIR)"},
        {{"--fps=30", "--fps", "20", "--frames", "f"}, "--fps is given more than once"},
        {{"--fps", "0", "--frames", "f"},
         "--fps wants a whole number of frames per second from 1 to 1000"},
        {{"--fps", "1001", "--frames", "f"},
         "--fps wants a whole number of frames per second from 1 to 1000"},
        {{"--from", "x", "--frames", "f"},
         "--from wants a time such as 150, 27.35 or 2:30.5, not 'x'"},
        {{"--at", "1,,2", "--frames", "f"},
         "--at wants times such as 150, 27.35 or 2:30.5 separated by commas, not '1,,2'"},
        {{"--at", "500", "--frames", "f"},
         "frame 30000 lies past the end of the show (its last frame at 60 fps is 9661, t = "
         "161.0167 s)"},
        {{"--from", "10", "--to", "5", "--frames", "f"},
         "--from lies after --to: no frame would be saved"},
        {{"--from", "50.001", "--to", "50.01", "--frames", "f"},
         "the span from --from to --to holds no frame at 60 fps (one every 0.0167 s): no frame "
         "would be saved"},
        {{"--from", "5", "--to", "3", "--at", "2", "--frames", "f"},
         "--from lies after --to: the range holds no frame"},
        {{"--bogus", "1", "--frames", "f"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected 'stray'"},
        {{"--scale", "0", "--frames", "f"}, "--scale wants a whole number from 1 to 4"},
        {{"--scale", "5", "--frames", "f"}, "--scale wants a whole number from 1 to 4"},
        {{"--scale", "2x", "--frames", "f"}, "--scale wants a whole number from 1 to 4"},
        {{"--gl", "", "--frames", "f"}, "--gl wants driver or es2, not ''"},
        {{"--gl", "ES2", "--frames", "f"}, "--gl wants driver or es2, not 'ES2'"},
        {{"--jobs", "0", "--frames", "f"},
         "--jobs wants a whole number of processes from 1 to 256"},
        {{"--jobs", "-3", "--frames", "f"},
         "--jobs wants a whole number of processes from 1 to 256"},
        {{"--at", "5", "--video", "v.mp4"},
         "--at picks single frames; --audio and --video take the span from --from to --to"},
        {{"--at", "5", "--frames", "f", "--audio", "a.wav"},
         "--at picks single frames; --audio and --video take the span from --from to --to"},
        {{"--audio", "same", "--video", "same"}, "--audio and --video name the same file"},
        {{"--video", "v.mp4", "--from", "500"},
         "frame 30000 lies past the end of the show (its last frame at 60 fps is 9661, t = "
         "161.0167 s)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"capture"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const VantorRun run = RunVantor(arguments);
        // Exit code 2 marks wrong arguments, against 1 for the folder failure below. Standard
        // output stays empty, so a refusal shows on standard error alone.
        EXPECT_EQ(run.exit, 2) << c.says;
        EXPECT_EQ(run.out, "") << c.says;
        const std::string starts = std::string("vantor capture: ") + c.says + "\n" + usage;
        // Just the start is compared, so text after the usage wouldn't fail the test.
        EXPECT_EQ(run.err.substr(0, starts.size()), starts);
    }
    // A folder that cannot be made fails before the show starts too.
    const VantorRun run = RunVantor({"capture", "--at", "1", "--frames", "/proc/nope/frames"});
    // /proc takes no new directories, even from root, so this fails on Linux whatever the user's
    // rights. The message names /proc/nope, the parent that couldn't be made, and not the full
    // path. No usage follows, as the arguments were right.
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "vantor capture: cannot make '/proc/nope': No such file or directory\n");
}

} // namespace
