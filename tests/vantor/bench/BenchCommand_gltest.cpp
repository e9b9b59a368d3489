// vantor bench's figures of the show and of a capture: the show runs on SDL's
// offscreen driver, so these run the program, at a low frame rate to be quick.
// The figures' shape is checked, never their speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Timeline.h"
#include "support/JsonRead.h"
#include "support/Vantor.h"

namespace {

// Runs the benchmark program and checks that its figures agree with each other and with the
// timeline. One test reads the JSON of `bench all` and hands the show objects for scales 1 and 2
// to ExpectShow, which ties each part's times to its slot and its frame count. The other reads the
// printed table of `bench show` by line position. Expected values follow from the `--fps` and
// `--frames` passed in, so a change to those arguments must be carried into the checks.
bool IsNumber(const JsonValue& value) {
    return value.Is(JsonValue::Kind::Number);
}

// Each part's span lies in its own slot of the timeline.
void ExpectShow(const JsonValue& show, int scale, int fps, int frames) {
    EXPECT_EQ(show["width"].number, 640.0 * scale);
    EXPECT_EQ(show["height"].number, 480.0 * scale);
    EXPECT_EQ(show["scale"].number, scale);
    EXPECT_EQ(show["fps"].number, fps);
    EXPECT_EQ(show["exitCode"].number, 0.0);
    EXPECT_NE(show["renderer"].text, "");
    // A failed ASSERT leaves only this helper, and the calling test goes on. Here it keeps the
    // indexing below within the four parts.
    ASSERT_EQ(show["parts"].items.size(), 4u);
    const char* const names[] = {"Title", "DNA", "Logo", "Cube"};
    double inits = 0;
    for (int i = 0; i < 4; ++i) {
        const JsonValue& part = show["parts"].items[i];
        EXPECT_EQ(part["part"].number, i + 1);
        EXPECT_EQ(part["name"].text, names[i]);
        EXPECT_EQ(part["frames"].number, frames);
        const TimelineSlot* slot = nullptr;
        for (const TimelineSlot& s : kTimeline) {
            if (s.action == TimelineAction::DrawPart && s.part == i + 1) {
                slot = &s;
            }
        }
        // Stops before the dereferences below if the timeline has no DrawPart slot for this part.
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(SlotHolds(*slot, part["fromSeconds"].number)) << names[i];
        EXPECT_TRUE(SlotHolds(*slot, part["toSeconds"].number)) << names[i];
        // The span runs from the first frame to the last, so it holds one interval fewer than
        // frames: 3 frames at 2 fps cover 1 s.
        EXPECT_NEAR(part["toSeconds"].number - part["fromSeconds"].number, double(frames - 1) / fps,
                    1e-3);
        EXPECT_EQ(part["firstFrame"].number, std::round(part["fromSeconds"].number * fps))
            << names[i];
        for (const char* figure : {"fps", "meanMs", "drawMs", "slowestMs", "initMs"}) {
            ASSERT_TRUE(IsNumber(part[figure])) << names[i] << " " << figure;
            EXPECT_GT(part[figure].number, 0.0) << names[i] << " " << figure;
        }
        EXPECT_LE(part["drawMs"].number, part["meanMs"].number) << names[i];
        EXPECT_GE(part["slowestMs"].number, part["meanMs"].number) << names[i];
        inits += part["initMs"].number;
    }
    // The show's precalculation time is the sum of the four parts' `initMs`, to within 0.05 ms.
    EXPECT_NEAR(show["precalcMs"].number, inits, 0.05);
    // The seek is measured at scale 1 only.
    ASSERT_EQ(show.Has("checkpointSeek"), scale == 1);
    if (scale != 1) {
        return;
    }
    const JsonValue& seek = show["checkpointSeek"];
    // Checkpoints lie 60 frames apart and the one at the start counts too. At 2 fps that is one
    // every 30 s, so 150 s gives 5 + 1 = 6.
    EXPECT_EQ(seek["checkpoints"].number, std::floor(150.0 * fps / 60) + 1);
    EXPECT_EQ(seek["spacingSeconds"].number, 60.0 / fps);
    // Only the total is fixed; how the 200 seeks split between forward and backward is left open.
    EXPECT_EQ(seek["forward"]["seeks"].number + seek["backward"]["seeks"].number, 200.0);
    EXPECT_GT(seek["drag"]["seeks"].number, 0.0);
    for (const char* figure : {"coldSeconds", "startupSeconds", "dragFps", "checkpointMiB"}) {
        ASSERT_TRUE(IsNumber(seek[figure])) << figure;
        EXPECT_GT(seek[figure].number, 0.0) << figure;
    }
    EXPECT_GT(show["peakResidentMiB"].number, 1.0);
}

TEST(VantorBench, EveryFigureAsOneJsonObject) {
    const VantorRun run = RunVantorProgram(
        {"bench", "all", "--repeat", "1", "--fps", "2", "--frames", "3", "--json"});
    ASSERT_EQ(run.exit, 0) << run.err;
    JsonValue json;
    std::string problem;
    ASSERT_TRUE(ReadJson(run.out, &json, &problem)) << problem << "\n" << run.out;
    for (const char* key : {"machine", "textures", "show", "showScale2", "capture", "goals"}) {
        EXPECT_TRUE(json.Has(key)) << key;
    }
    // One timing for each stored script and one for all of them together.
    EXPECT_EQ(json["textures"]["timings"].items.size(), 11u);
    {
        // Both calls fail on the same lines of ExpectShow, so the trace tells which object was at
        // fault. The braces end it before the next call.
        SCOPED_TRACE("show");
        ExpectShow(json["show"], 1, 2, 3);
    }
    {
        SCOPED_TRACE("showScale2");
        ExpectShow(json["showScale2"], 2, 2, 3);
    }

    const JsonValue& capture = json["capture"];
    EXPECT_EQ(capture["exitCode"].number, 0.0);
    EXPECT_EQ(capture["fps"].number, 2.0);
    EXPECT_EQ(capture["showSeconds"].number, kShowEnd);
    EXPECT_GT(capture["wallSeconds"].number, 0.0);
    EXPECT_GT(capture["peakResidentMiB"].number, 1.0);
    std::vector<std::string> arguments;
    for (const JsonValue& argument : capture["arguments"].items) {
        arguments.push_back(argument.text);
    }
    ASSERT_GE(arguments.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 3),
              (std::vector<std::string>{"capture", "--fps", "2"}));
    // Whether the capture made a video may differ between runs of this test, so `video` is checked
    // against the arguments reported: it must be false exactly when `--frames` is among them.
    const bool framesOnly =
        std::find(arguments.begin(), arguments.end(), "--frames") != arguments.end();
    EXPECT_EQ(capture["video"].boolean, !framesOnly);

    ASSERT_EQ(json["goals"].items.size(), 8u);
    for (const JsonValue& goal : json["goals"].items) {
        EXPECT_NE(goal["name"].text, "");
        EXPECT_TRUE(IsNumber(goal["figure"])) << goal["name"].text;
        // A goal is bounded from above or from below, so either limit will do.
        EXPECT_TRUE(IsNumber(goal["under"]) || IsNumber(goal["over"])) << goal["name"].text;
        EXPECT_TRUE(goal["met"].Is(JsonValue::Kind::Bool)) << goal["name"].text;
    }
}

TEST(VantorBench, TheShowsTableAtAScale) {
    const VantorRun run =
        RunVantorProgram({"bench", "show", "--scale", "2", "--fps", "2", "--frames", "2"});
    ASSERT_EQ(run.exit, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Each size check covers the highest index read before the next one: 10 lines for index 9, 16
    // for index 15 and 21 for index 20.
    ASSERT_GE(lines.size(), 10u) << run.out;
    EXPECT_EQ(lines[2].rfind("Show at 1280 x 960, 2 frames a second", 0), 0u) << lines[2];
    const char* const names[] = {"Title ", "DNA ", "Logo ", "Cube ", "all "};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[4 + i].rfind(names[i], 0), 0u) << lines[4 + i];
    }
    EXPECT_EQ(lines[9].rfind("Peak resident memory of the show: ", 0), 0u) << lines[9];
    // Then the seek, on the state keeper and behind the scissor box, and a frame of each.
    ASSERT_GE(lines.size(), 16u) << run.out;
    EXPECT_EQ(lines[10].rfind("Seek to 150 s (start-up, the frames before, the frame): ", 0), 0u)
        << lines[10];
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[12 + i].rfind(names[i], 0), 0u) << lines[12 + i];
    }
    // Then the seeks through checkpoints.
    ASSERT_GE(lines.size(), 21u) << run.out;
    // At 2 fps, 60 frames last 30 s, which gives the 6 checkpoints up to 150 s. These lines are
    // expected at scale 2 here, although `showScale2` in the JSON of `bench all` has no
    // `checkpointSeek`.
    const char* const seeks[] = {"Seek through checkpoints (one every 30.00 s of show, 6 held, ",
                                 "  cold to 150 s: start-up ", "  warm forward: mean ",
                                 "  warm backward: mean ", "  dragging over 300 s of show: "};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[16 + i].rfind(seeks[i], 0), 0u) << lines[16 + i];
    }
}

} // namespace
