/*
 * Plays the show offscreen and times it frame by frame, then times seeks into it. BenchShow places
 * a span of frames in each part's slot, wraps the parts in TimedPart and charges the time between
 * frame callbacks to the part on screen. Init and Render times travel through gRun, which is valid
 * only during that play. The seeks use unwrapped parts and follow only if the play succeeded:
 * twice by playing up to the target frame, then through checkpoints.
 */
#include "BenchShow.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "gl/Gl.h"
#include "parts/ShowParts.h"
#include "runtime/DemoPart.h"
#include "runtime/OffscreenPlay.h"
#include "runtime/SteppedShow.h"
#include "runtime/Timeline.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Indexed by part number less one, like the parts array of the figures.
constexpr const char* kPartNames[4] = {"Title", "DNA", "Logo", "Cube"};

// What the timed parts report into. The offscreen play takes a plain function to make
// the parts, so the one run in progress is reached through this pointer.
struct Run {
    PartFigures* parts = nullptr;
    // TimedPart::Render adds to this, and BenchShow's frame callback takes the sum and clears it.
    double renderSeconds = 0; // of the frame in progress
};
// Points at a local of BenchShow while its play runs and is null otherwise. MakeTimedShowPart and
// TimedPart::Render use it unchecked, so timed parts may be made and drawn only in that time.
Run* gRun = nullptr;

// One of the show's parts, timed: its Init and each Render. Every call goes
// through unchanged, so the show draws exactly what it draws without it.
class TimedPart : public DemoPart {
public:
    // Takes ownership of inner, which the destructor deletes; the figures stay the caller's and
    // must outlive the part.
    TimedPart(DemoPart* inner, PartFigures* figures)
        : DemoPart(0, 0), inner(inner), figures(figures) {}
    ~TimedPart() override { delete inner; }

    void Free() override { inner->Free(); }
    void Init(int a, int b) override {
        const Clock::time_point start = Clock::now();
        inner->Init(a, b);
        figures->initSeconds = SecondsBetween(start, Clock::now());
    }
    bool Render(int a, float t) override {
        const Clock::time_point start = Clock::now();
        const bool drawn = inner->Render(a, t);
        // This is the time the call takes on the CPU. GL may put off the drawing itself, so the
        // whole frame period is measured separately in BenchShow.
        gRun->renderSeconds += SecondsBetween(start, Clock::now());
        return drawn;
    }
    void Start() override { inner->Start(); }
    void SaveMotion(MotionTape& tape) const override { inner->SaveMotion(tape); }
    void RestoreMotion(MotionTape& tape) override { inner->RestoreMotion(tape); }

private:
    DemoPart* inner;
    PartFigures* figures;
};

// A number outside 1 to 4 has no entry in the figures, so its part is handed on untimed instead of
// indexing past the array.
DemoPart* MakeTimedShowPart(int number) {
    DemoPart* part = MakeShowPart(number);
    if (number < 1 || number > 4) {
        return part;
    }
    return new TimedPart(part, &gRun->parts[number - 1]);
}

// The span of `frames` frames centred in the part's slot, or the whole slot.
void PlaceSpan(PartFigures& part, const ShowBenchSettings& settings) {
    const int lastShowFrame = LastShowFrame(settings.fps);
    int first = -1;
    int last = -1;
    for (const TimelineSlot& slot : kTimeline) {
        if (slot.action != TimelineAction::DrawPart || slot.part != part.number) {
            continue;
        }
        for (int k = 0; k <= lastShowFrame; ++k) {
            if (SlotHolds(slot, FrameShowTime(k, settings.fps))) {
                first = first < 0 ? k : first;
                last = k;
            }
        }
    }
    // No frame of the show falls in a slot of this part, so its span keeps the default values.
    if (first < 0) {
        return;
    }
    const int inSlot = last - first + 1;
    part.frameCount = std::min(settings.frames, inSlot);
    part.firstFrame = first + (inSlot - part.frameCount) / 2;
    part.fromSeconds = FrameShowTime(part.firstFrame, settings.fps);
    // The time at which the last frame of the span is shown, not the end of its display, hence the
    // - 1.
    part.toSeconds = FrameShowTime(part.firstFrame + part.frameCount - 1, settings.fps);
}

bool InSpan(const PartFigures& part, int index) {
    return index >= part.firstFrame && index < part.firstFrame + part.frameCount;
}

// The part whose slot holds frame k (1 to 4), or 0 for a white flash.
int PartAt(int index, int fps) {
    for (const TimelineSlot& slot : kTimeline) {
        if (slot.action == TimelineAction::DrawPart && SlotHolds(slot, FrameShowTime(index, fps))) {
            return slot.part;
        }
    }
    return 0;
}

// Plays from frame 0 to the target and reads and rasterises the target alone; skip chooses how the
// frames before it are passed over.
SeekFigures Seek(const ShowBenchSettings& settings, SkipWith skip) {
    SeekFigures figures;
    // Adding 0.5 rounds to the nearest frame: 1.03 s at 60 frames a second is 61.8, so frame 62,
    // where plain truncation would give 61.
    const int target = int(settings.seekTo * settings.fps + 0.5);
    OffscreenPlaySettings play;
    play.ticksPerSecond = settings.fps;
    play.makePart = MakeShowPart;
    play.scale = settings.scale;
    play.readFrame = [target](int index) { return index == target; };
    play.rasterise = play.readFrame;
    play.skipWith = skip;
    const Clock::time_point start = Clock::now();
    Clock::time_point previous = start;
    PlayOffscreen(play, [&](const PlayedFrame& frame) {
        const Clock::time_point now = Clock::now();
        const int number = PartAt(frame.index, settings.fps);
        // Frame 0 would bring in the start-up and the target its full drawing, so neither counts
        // towards the cost of a skipped frame.
        if (number != 0 && frame.index > 0 && frame.index < target) {
            figures.partSeconds[number - 1] += SecondsBetween(previous, now);
            ++figures.partFrames[number - 1];
        }
        previous = now;
        if (frame.index == target) {
            figures.seconds = SecondsBetween(start, now);
        }
        return frame.index < target;
    });
    return figures;
}

// Draws frame through the checkpoints and finishes it; the wall time it took.
double TimeSeek(SteppedShow& show, i64 frame) {
    const Clock::time_point start = Clock::now();
    show.Seeker().DrawFrame(frame);
    // Waits until GL has completed the frame; without it the clock could stop with the drawing
    // still queued.
    gl::Finish();
    return SecondsBetween(start, Clock::now());
}

CheckpointSeekFigures SeekThroughCheckpoints(const ShowBenchSettings& settings) {
    constexpr int kSeeks = 200;
    constexpr double kDragStep = 0.25; // seconds of show between the drag's positions
    CheckpointSeekFigures figures;
    const i64 target = i64(settings.seekTo * settings.fps + 0.5);
    Clock::time_point start = Clock::now();
    SteppedShow show(MakeShowPart, settings.fps, GlBackend::Driver, settings.scale);
    if (!show.Ok()) {
        return figures;
    }
    figures.startupSeconds = SecondsBetween(start, Clock::now());
    // Has to be the first seek on this show, as later ones start from the state it leaves behind.
    figures.coldSeconds = TimeSeek(show, target);

    // Moments anywhere before the one reached, in an order that jumps both ways.
    std::mt19937 pick(31);
    std::uniform_int_distribution<i64> anywhere(0, target);
    for (int k = 0; k < kSeeks; ++k) {
        const i64 frame = anywhere(pick);
        // Next() is read before TimeSeek moves the show on, or the direction would be judged from
        // the wrong position.
        const bool back = frame < show.Seeker().Next();
        (back ? figures.backward : figures.forward).Add(TimeSeek(show, frame));
    }
    // A drag from the moment to the start and back, a frame at every position.
    const i64 step = std::max<i64>(1, i64(kDragStep * settings.fps));
    // The signed type lets frame drop below 0 and end the loop. At 60 frames a second with target
    // 600 the step is 15, giving 41 positions each way and 82 in all, over 20 s of show.
    for (i64 frame = target; frame >= 0; frame -= step) {
        figures.drag.Add(TimeSeek(show, frame));
    }
    for (i64 frame = 0; frame <= target; frame += step) {
        figures.drag.Add(TimeSeek(show, frame));
    }
    figures.dragShowSeconds = 2.0 * double(target) / settings.fps;
    const ShowCheckpoints& checkpoints = show.Seeker().Checkpoints();
    figures.checkpoints = checkpoints.Count();
    figures.checkpointBytes = double(checkpoints.Bytes());
    figures.spacingSeconds = double(checkpoints.Spacing()) / settings.fps;
    return figures;
}

} // namespace

void SeekTimes::Add(double seconds) {
    ++count;
    totalSeconds += seconds;
    worstSeconds = std::max(worstSeconds, seconds);
}

double ShowFigures::PrecalcSeconds() const {
    double total = 0;
    for (const PartFigures& part : parts) {
        total += part.initSeconds;
    }
    return total;
}

// Parts without a span are passed over, and 0 stands for none found yet, so the result is 0 if no
// part was measured.
double ShowFigures::SlowestPartFps() const {
    double slowest = 0;
    for (const PartFigures& part : parts) {
        if (part.frameCount > 0 && (slowest == 0 || part.Fps() < slowest)) {
            slowest = part.Fps();
        }
    }
    return slowest;
}

ShowFigures BenchShow(const ShowBenchSettings& settings) {
    ShowFigures figures;
    figures.settings = settings;
    figures.width = 640 * settings.scale;
    figures.height = 480 * settings.scale;
    int lastFrame = 0;
    for (int i = 0; i < 4; ++i) {
        PartFigures& part = figures.parts[i];
        part.number = i + 1;
        part.name = kPartNames[i];
        PlaceSpan(part, settings);
        // The play may stop after the latest frame that a span reaches, as nothing beyond it is
        // measured.
        lastFrame = std::max(lastFrame, part.firstFrame + part.frameCount - 1);
    }

    Run run;
    run.parts = figures.parts;
    // Must come before PlayOffscreen, because making the parts already reads gRun.
    gRun = &run;

    OffscreenPlaySettings play;
    play.ticksPerSecond = settings.fps;
    play.ticksPerFrame = 1;
    play.makePart = MakeTimedShowPart;
    play.scale = settings.scale;
    play.readFrame = [](int) { return false; }; // the offscreen play finishes each frame instead
    play.rasterise = [&](int index) {
        return std::any_of(std::begin(figures.parts), std::end(figures.parts),
                           [&](const PartFigures& part) { return InSpan(part, index); });
    };

    // Done right before the play so that the peak is the show's own; the result goes to
    // ReadPeakMemory, which needs to know whether the reset worked.
    const bool reset = ResetPeakMemory();
    Clock::time_point previous = Clock::now();
    figures.exitCode = PlayOffscreen(play, [&](const PlayedFrame& frame) {
        const Clock::time_point now = Clock::now();
        // Asked for inside the callback, where the play's GL context exists; GetString may return
        // null, which must not be assigned to a string.
        if (frame.index == 0) {
            const GLubyte* renderer = gl::GetString(GL_RENDERER);
            figures.renderer = renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "";
        }
        const double period = SecondsBetween(previous, now);
        const int number = PartAt(frame.index, settings.fps);
        if (number != 0 && frame.index > 0) { // frame 0 holds the start-up
            PartFigures& part = figures.parts[number - 1];
            if (InSpan(part, frame.index)) {
                part.seconds += period;
                part.drawSeconds += run.renderSeconds;
                part.slowest = std::max(part.slowest, period);
            } else {
                part.runOnlySeconds += period;
                ++part.runOnlyFrames;
            }
        }
        // Cleared after uncounted frames too, such as a white flash, so their draw time can't slip
        // into the next frame's.
        run.renderSeconds = 0;
        previous = now;
        return frame.index < lastFrame;
    });
    // Read before the seeks below, whose own shows and checkpoints could raise the peak.
    figures.peak = ReadPeakMemory(reset);
    gRun = nullptr;
    if (settings.seekTo > 0 && figures.exitCode == 0) {
        figures.seekKept = Seek(settings, SkipWith::StateKeeper);
        figures.seekBoxed = Seek(settings, SkipWith::ScissorBox);
        figures.checkpointSeek = SeekThroughCheckpoints(settings);
    }
    return figures;
}
