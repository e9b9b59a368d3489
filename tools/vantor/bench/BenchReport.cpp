/*
 * Turns finished benchmark figures into aligned tables on a stdio stream and into values on a JSON
 * line, and holds them against speed and memory limits. The figures are read as they stand; what
 * is derived here is means, ratios and unit changes, such as seconds to milliseconds and bytes to
 * MiB. Tables and JSON have separate functions that use the same divisors, while both goal outputs
 * draw on one list built by Goals. The public JSON writers open and close their own value but
 * write no key for it, so a caller inside an object writes the key first.
 */
#include "BenchReport.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Counts the CPUs in the affinity mask rather than those installed, so a run pinned to two CPUs of
// a larger machine reports 2. If the mask can't be read, cores stays 0, which TwoCores takes as
// unknown.
Machine Machine::ThisOne() {
    Machine machine;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        machine.cores = CPU_COUNT(&set);
    }
    // getenv returns null for an unset variable, which must not reach the string. A variable set
    // to nothing ends up the same as an unset one, since the code tests for an empty string.
    if (const char* threads = std::getenv("LP_NUM_THREADS")) {
        machine.lpNumThreads = threads;
    }
    return machine;
}

bool Machine::TwoCores() const {
    // atoi gives 0 for text that doesn't start with a number, so such a value counts as no limit,
    // like an unset variable. With 8 cores and LP_NUM_THREADS=2 the result is true; with 0 cores
    // and no variable it is false, because both tests need a positive count.
    const int threads = lpNumThreads.empty() ? 0 : std::atoi(lpNumThreads.c_str());
    return (cores > 0 && cores <= 2) || (threads > 0 && threads <= 2);
}

void PrintMachine(std::FILE* out, const Machine& machine) {
    std::fprintf(out, "%d cores, LP_NUM_THREADS %s\n", machine.cores,
                 machine.lpNumThreads.empty() ? "not set" : machine.lpNumThreads.c_str());
}

void PrintTextures(std::FILE* out, const TextureFigures& figures) {
    // The widths here must match those of the row format below, or the headings drift off their
    // columns.
    std::fprintf(out, "%-36s %10s %10s %8s\n", "Benchmark", "mean ms", "fastest", "runs");
    for (const TextureTiming& timing : figures.timings) {
        std::fprintf(out, "%-36s %10.3f %10.3f %8d\n", timing.name.c_str(), timing.meanMs,
                     timing.fastestMs, figures.repeat);
    }
}

// Prints the part table first, then the seek results if there are some. The table appears even
// when the play failed, followed by a line with the exit code, so the rows may then hold partial
// figures.
void PrintShow(std::FILE* out, const ShowFigures& figures) {
    std::fprintf(out, "Show at %d x %d, %d frames a second, each frame finished (%s)\n",
                 figures.width, figures.height, figures.settings.fps,
                 figures.renderer.empty() ? "renderer unknown" : figures.renderer.c_str());
    std::fprintf(out, "%-8s %9s %8s %8s %8s %8s %8s %8s %8s %8s\n", "Part", "init ms", "from s",
                 "to s", "frames", "fps", "mean ms", "draw ms", "worst ms", "run ms");
    for (const PartFigures& part : figures.parts) {
        // A part without a measured span divides by 1 instead of 0, so its means print as a number
        // and not as nan. Both columns share this divisor: 0.5 s over 100 frames gives a mean of
        // 5.00 ms.
        const double frames = part.frameCount > 0 ? part.frameCount : 1;
        // Frames outside the span are averaged apart, as they were run without being rasterised.
        // With none of them the column shows 0.00, where the JSON has null.
        const double runOnly =
            part.runOnlyFrames > 0 ? part.runOnlySeconds * 1e3 / part.runOnlyFrames : 0.0;
        std::fprintf(out, "%-8s %9.1f %8.2f %8.2f %8d %8.1f %8.2f %8.2f %8.2f %8.2f\n", part.name,
                     part.initSeconds * 1e3, part.fromSeconds, part.toSeconds, part.frameCount,
                     part.Fps(), part.seconds * 1e3 / frames, part.drawSeconds * 1e3 / frames,
                     part.slowest * 1e3, runOnly);
    }
    std::fprintf(out, "%-8s %9.1f   (precalc: the four parts' Init)\n", "all",
                 figures.PrecalcSeconds() * 1e3);
    std::fprintf(out, "Peak resident memory of the show: %.1f MiB%s\n", figures.peak.bytes / kMiB,
                 figures.peak.sinceReset ? "" : " (the process's own peak)");
    if (figures.exitCode != 0) {
        std::fprintf(out, "The show did not run to its end offscreen (exit code %d)\n",
                     figures.exitCode);
    }
    // BenchShow fills the seek figures only when a seek was asked for and the play succeeded, and
    // the time is set when the target frame is reached. The kept seek therefore stands for the
    // whole group, the boxed one and the checkpoints included.
    if (figures.seekKept.seconds > 0) {
        std::fprintf(out,
                     "Seek to %.0f s (start-up, the frames before, the frame): %.2f s on the state "
                     "keeper, %.2f s drawn behind the 1 x 1 box\n",
                     figures.settings.seekTo, figures.seekKept.seconds, figures.seekBoxed.seconds);
        std::fprintf(out, "%-8s %9s %9s   (a frame run only to reach a later one)\n", "Part",
                     "kept ms", "boxed ms");
        // Part i has the same index in the parts and in both seek figures, namely its number less
        // one.
        for (int i = 0; i < 4; ++i) {
            std::fprintf(out, "%-8s %9.3f %9.3f\n", figures.parts[i].name,
                         figures.seekKept.PartMs(i), figures.seekBoxed.PartMs(i));
        }
        const CheckpointSeekFigures& seek = figures.checkpointSeek;
        // The count is taken at the end of the checkpoint run, which returns early if its show
        // can't be set up. Testing it keeps a table of empty timings from being printed.
        if (seek.checkpoints > 0) {
            std::fprintf(
                out, "Seek through checkpoints (one every %.2f s of show, %d held, %.1f MiB):\n",
                seek.spacingSeconds, seek.checkpoints, seek.checkpointBytes / kMiB);
            std::fprintf(out,
                         "  cold to %.0f s: start-up %.2f s, then the frames before and the "
                         "frame %.2f s\n",
                         figures.settings.seekTo, seek.startupSeconds, seek.coldSeconds);
            const auto times = [out](const char* what, const SeekTimes& times) {
                std::fprintf(out, "  %s: mean %.2f ms, worst %.2f ms (%d seeks)\n", what,
                             times.MeanMs(), times.WorstMs(), times.count);
            };
            times("warm forward", seek.forward);
            times("warm backward", seek.backward);
            std::fprintf(out,
                         "  dragging over %.0f s of show: %.1f frames a second, worst %.2f ms "
                         "(%d positions)\n",
                         seek.dragShowSeconds, seek.DragFps(), seek.drag.WorstMs(),
                         seek.drag.count);
        }
    }
}

void PrintCapture(std::FILE* out, const CaptureFigures& figures) {
    // Video is tested first, so the sound flag has no effect on the text when no video was
    // written.
    const char* what = !figures.video  ? "frames only (this vantor writes no video)"
                       : figures.sound ? "video and sound"
                                       : "video without sound";
    std::fprintf(out, "Capture of the whole show at %d frames a second, %s\n", figures.fps, what);
    // A failed capture has no meaningful speed or memory, so its exit code takes the place of
    // those lines.
    if (figures.exitCode != 0) {
        std::fprintf(out, "  the capture failed (exit code %d)\n", figures.exitCode);
        return;
    }
    // The ratio is show time over wall time, so higher is faster: 240 s of show captured in 60 s
    // gives 4.00 x. A wall time of zero prints 0.00 rather than dividing by it.
    std::fprintf(out, "  wall time %.1f s for %.0f s of show: %.2f x real time\n",
                 figures.wallSeconds, figures.showSeconds,
                 figures.wallSeconds > 0 ? figures.showSeconds / figures.wallSeconds : 0.0);
    std::fprintf(out, "  peak resident memory %.1f MiB (its largest process)\n",
                 figures.peakBytes / kMiB);
    std::fprintf(out, "  peak resident memory of a job %.1f MiB (with its encoder, %d jobs)\n",
                 figures.jobPeakBytes / kMiB, figures.jobs);
}

// The thread setting goes out as the text found in the environment, not as a number, so an odd
// value stays visible to the reader. Null means it was unset or empty.
void WriteMachine(JsonLine& json, const Machine& machine) {
    json.BeginObject();
    json.Key("cores");
    json.Unsigned(unsigned(machine.cores));
    json.Key("lpNumThreads");
    if (machine.lpNumThreads.empty()) {
        json.Null();
    } else {
        json.String(machine.lpNumThreads.c_str());
    }
    json.EndObject();
}

// The repeat count is written once for the whole set, since it applies to each timing in the
// array.
void WriteTextures(JsonLine& json, const TextureFigures& figures) {
    json.BeginObject();
    json.Key("repeat");
    json.Unsigned(unsigned(figures.repeat));
    json.Key("timings");
    json.BeginArray();
    for (const TextureTiming& timing : figures.timings) {
        json.BeginObject();
        json.Key("name");
        json.String(timing.name.c_str());
        json.Key("meanMs");
        json.Fixed(timing.meanMs, 3);
        json.Key("fastestMs");
        json.Fixed(timing.fastestMs, 3);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

namespace {

// Uses the same divisors as the rows of PrintShow, so both outputs agree apart from rounding. A
// change to how a mean is formed has to be made in both places.
void WritePart(JsonLine& json, const PartFigures& part) {
    const double frames = part.frameCount > 0 ? part.frameCount : 1;
    json.BeginObject();
    json.Key("part");
    json.Unsigned(unsigned(part.number));
    json.Key("name");
    json.String(part.name);
    json.Key("initMs");
    json.Fixed(part.initSeconds * 1e3, 2);
    json.Key("firstFrame");
    json.Unsigned(unsigned(part.firstFrame));
    json.Key("frames");
    json.Unsigned(unsigned(part.frameCount));
    json.Key("fromSeconds");
    json.Fixed(part.fromSeconds, 3);
    json.Key("toSeconds");
    json.Fixed(part.toSeconds, 3);
    json.Key("fps");
    json.Fixed(part.Fps(), 1);
    json.Key("meanMs");
    json.Fixed(part.seconds * 1e3 / frames, 3);
    json.Key("drawMs");
    json.Fixed(part.drawSeconds * 1e3 / frames, 3);
    json.Key("slowestMs");
    json.Fixed(part.slowest * 1e3, 3);
    json.Key("runOnlyFrames");
    json.Unsigned(unsigned(part.runOnlyFrames));
    json.Key("runOnlyMs");
    // Null tells a reader that no frame was run outside the span, which a 0 would pass off as a
    // very fast one.
    if (part.runOnlyFrames > 0) {
        json.Fixed(part.runOnlySeconds * 1e3 / part.runOnlyFrames, 3);
    } else {
        json.Null();
    }
    json.EndObject();
}

// Writes its key as well as its value, unlike WriteShow, so it may be called only while an object
// is open. The array holds the parts in order, with part 1 at index 0.
void WriteSeek(JsonLine& json, const char* key, const SeekFigures& seek) {
    json.Key(key);
    json.BeginObject();
    json.Key("seconds");
    json.Fixed(seek.seconds, 3);
    json.Key("partFrameMs");
    json.BeginArray();
    for (int i = 0; i < 4; ++i) {
        json.Fixed(seek.PartMs(i), 4);
    }
    json.EndArray();
    json.EndObject();
}

void WriteSeekTimes(JsonLine& json, const char* key, const SeekTimes& times) {
    json.Key(key);
    json.BeginObject();
    json.Key("seeks");
    json.Unsigned(unsigned(times.count));
    json.Key("meanMs");
    json.Fixed(times.MeanMs(), 3);
    json.Key("worstMs");
    json.Fixed(times.WorstMs(), 3);
    json.EndObject();
}

// Written even when no checkpoints are held, unlike the table, so a reader should look at
// "checkpoints" before using the times beside it.
void WriteCheckpointSeek(JsonLine& json, const CheckpointSeekFigures& checkpoint) {
    json.Key("checkpointSeek");
    json.BeginObject();
    json.Key("checkpoints");
    json.Unsigned(unsigned(checkpoint.checkpoints));
    json.Key("checkpointMiB");
    json.Fixed(checkpoint.checkpointBytes / kMiB, 2);
    json.Key("spacingSeconds");
    json.Fixed(checkpoint.spacingSeconds, 3);
    json.Key("startupSeconds");
    json.Fixed(checkpoint.startupSeconds, 3);
    json.Key("coldSeconds");
    json.Fixed(checkpoint.coldSeconds, 3);
    WriteSeekTimes(json, "forward", checkpoint.forward);
    WriteSeekTimes(json, "backward", checkpoint.backward);
    WriteSeekTimes(json, "drag", checkpoint.drag);
    json.Key("dragFps");
    json.Fixed(checkpoint.DragFps(), 1);
    json.EndObject();
}

} // namespace

void WriteShow(JsonLine& json, const ShowFigures& figures) {
    json.BeginObject();
    json.Key("width");
    json.Unsigned(unsigned(figures.width));
    json.Key("height");
    json.Unsigned(unsigned(figures.height));
    json.Key("scale");
    json.Unsigned(unsigned(figures.settings.scale));
    json.Key("fps");
    json.Unsigned(unsigned(figures.settings.fps));
    json.Key("renderer");
    json.String(figures.renderer.c_str());
    json.Key("exitCode");
    json.Number(figures.exitCode);
    json.Key("precalcMs");
    json.Fixed(figures.PrecalcSeconds() * 1e3, 2);
    json.Key("parts");
    json.BeginArray();
    for (const PartFigures& part : figures.parts) {
        WritePart(json, part);
    }
    json.EndArray();
    // Without a measured seek these keys are left out altogether, so a reader has to treat them as
    // optional.
    if (figures.seekKept.seconds > 0) {
        json.Key("seekTo");
        json.Fixed(figures.settings.seekTo, 1);
        WriteSeek(json, "seekKept", figures.seekKept);
        WriteSeek(json, "seekBoxed", figures.seekBoxed);
        WriteCheckpointSeek(json, figures.checkpointSeek);
    }
    json.Key("peakResidentMiB");
    json.Fixed(figures.peak.bytes / kMiB, 1);
    json.Key("peakSinceStart");
    json.Bool(figures.peak.sinceReset);
    json.EndObject();
}

void WriteCapture(JsonLine& json, const CaptureFigures& figures) {
    json.BeginObject();
    json.Key("fps");
    json.Unsigned(unsigned(figures.fps));
    json.Key("video");
    json.Bool(figures.video);
    json.Key("sound");
    json.Bool(figures.sound);
    json.Key("arguments");
    json.BeginArray();
    // The arguments are kept one string each, not joined, so one that contains spaces can still be
    // told from two.
    for (const std::string& argument : figures.arguments) {
        json.String(argument.c_str());
    }
    json.EndArray();
    json.Key("exitCode");
    json.Number(figures.exitCode);
    json.Key("showSeconds");
    json.Fixed(figures.showSeconds, 1);
    json.Key("wallSeconds");
    json.Fixed(figures.wallSeconds, 2);
    json.Key("peakResidentMiB");
    json.Fixed(figures.peakBytes / kMiB, 1);
    json.Key("jobs");
    json.Number(figures.jobs);
    json.Key("jobPeakResidentMiB");
    json.Fixed(figures.jobPeakBytes / kMiB, 1);
    json.EndObject();
}

namespace {

// One figure with its limit and the direction in which it counts as good. The name and unit are
// plain pointers, so they must outlive the goal; Goals gives string literals.
struct Goal {
    const char* name;
    const char* unit;
    double figure;
    double limit;
    bool below; // the figure must be below the limit, else above it
    // False when the run behind the figure failed. The goal is still listed, but can't be met by a
    // figure that a failed run left low.
    bool measured;

    // Both comparisons are strict, so a figure equal to its limit misses: 100 ms against a limit
    // of 100 ms is not met.
    bool Met() const { return measured && (below ? figure < limit : figure > limit); }
};

// Builds the list for the terminal and the JSON alike, so names, limits and order can't differ
// between them. A null pointer in the figures drops that group of goals instead of listing it as
// unmeasured.
std::vector<Goal> Goals(const Machine& machine, const GoalFigures& figures) {
    const bool two = machine.TwoCores();
    std::vector<Goal> goals;
    if (figures.capture != nullptr) {
        const CaptureFigures& capture = *figures.capture;
        // The time limit follows the length of the show. For 240 s of show it is 240 s on two
        // cores, which is real time, and 60 s otherwise, four times as fast.
        goals.push_back({capture.video && capture.sound ? "capture with video and sound"
                                                        : "capture (frames only)",
                         "s", capture.wallSeconds,
                         two ? capture.showSeconds : capture.showSeconds / 4, true,
                         capture.exitCode == 0});
        goals.push_back({"peak memory of a capture", "MiB", capture.peakBytes / kMiB, 200, true,
                         capture.exitCode == 0});
    }
    if (figures.show != nullptr) {
        const ShowFigures& show = *figures.show;
        goals.push_back({"precalc", "ms", show.PrecalcSeconds() * 1e3, 100, true, true});
        // The one goal of the show's play that has to exceed its limit, hence the false before the
        // last value. SlowestPartFps gives 0 if no part has a span, and that misses.
        goals.push_back({"slowest part at 640 x 480", "fps", show.SlowestPartFps(),
                         two ? 60.0 : 100.0, false, show.exitCode == 0});
        goals.push_back(
            {"peak memory of the show", "MiB", show.peak.bytes / kMiB, 200, true, true});
        const CheckpointSeekFigures& seek = show.checkpointSeek;
        if (seek.checkpoints > 0) {
            // The user's wait includes start-up, so the two times are added: 0.12 s and 0.15 s
            // make 0.27 s, which meets the goal.
            goals.push_back({"cold seek from start-up", "s", seek.startupSeconds + seek.coldSeconds,
                             0.3, true, true});
            // Takes the single worst seek of either direction, so one slow seek is enough to miss.
            // The limits are about one frame's time at 30 and at 60 frames a second.
            goals.push_back({"warm seek, the slowest", "ms",
                             std::max(seek.forward.WorstMs(), seek.backward.WorstMs()),
                             two ? 33.3 : 16.7, true, true});
            goals.push_back({"dragging", "fps", seek.DragFps(), 30.0, false, true});
        }
    }
    return goals;
}

} // namespace

void PrintGoals(std::FILE* out, const Machine& machine, const GoalFigures& figures) {
    std::fprintf(out, "Goals (%s)\n", machine.TwoCores() ? "two cores" : "all cores");
    for (const Goal& goal : Goals(machine, figures)) {
        // Figure and unit are joined first so that the pair can be right-aligned as one column.
        // snprintf cuts off text too long for its buffer instead of writing past it.
        char figure[32];
        char limit[40];
        std::snprintf(figure, sizeof figure, "%.1f %s", goal.figure, goal.unit);
        std::snprintf(limit, sizeof limit, "%s %.1f %s", goal.below ? "under" : "over", goal.limit,
                      goal.unit);
        // Measured is tested before Met, since Met is also false for an unmeasured goal and would
        // report it as missed.
        std::fprintf(out, "  %-30s %12s %16s  %s\n", goal.name, figure, limit,
                     !goal.measured ? "not measured"
                     : goal.Met()   ? "met"
                                    : "missed");
    }
}

void WriteGoals(JsonLine& json, const Machine& machine, const GoalFigures& figures) {
    json.BeginArray();
    for (const Goal& goal : Goals(machine, figures)) {
        json.BeginObject();
        json.Key("name");
        json.String(goal.name);
        json.Key("unit");
        json.String(goal.unit);
        json.Key("figure");
        json.Fixed(goal.figure, 2);
        // The key itself carries the direction, so a reader finds either "under" or "over" in a
        // goal, not both.
        json.Key(goal.below ? "under" : "over");
        json.Fixed(goal.limit, 2);
        json.Key("met");
        // False covers both a missed goal and an unmeasured one; the exit code written with the
        // show or the capture tells them apart.
        json.Bool(goal.Met());
        json.EndObject();
    }
    json.EndArray();
}
