#include "ShowCosts.h"

#include "runtime/Timeline.h"

namespace {

// What a job spends on the show's frames, in milliseconds of one core. A frame
// only run goes to the state keeper, which draws nothing: what is left is the
// part's own work (vantor bench show, kept ms). A frame drawn is drawn by one
// llvmpipe thread and encoded by libx264 at 640 x 480 beside it, as each of a
// capture's jobs does when there is one per core; what that costs changes along
// a part as its pictures do, so it is given from each show time on: the time of
// each job of three whole-show captures, less its start-up, over its frames,
// relative to the mean of its capture (the machine's load moves the level, not
// the ratios). The plan needs the ratios and the start-up beside them, which
// hold on other machines well enough.
const double kPartRun[] = {0.004, 0.04, 0.02, 0.03};
constexpr double kFlashRun = 0.002;
constexpr double kFlashDrawn = 3.0;

struct DrawnFrom {
    double time;
    double ms;
};
const DrawnFrom kDrawn[] = {
    {0.0, 9.2},   {11.0, 9.8}, {22.0, 12.6}, {32.0, 13.2}, {43.0, 14.4}, {54.0, 13.8}, {65.4, 14.4},
    {81.4, 15.0}, {99.1, 6.9}, {110.0, 8.4}, {123.0, 8.6}, {136.0, 9.8}, {149.0, 8.0},
};

// A job's own start-up: the process, the GL context, the textures, scenes, fonts
// and song, the shaders of its first frame drawn, its encoder started beside it.
constexpr double kStartUp = 300.0;
// What the starting process spends on each job in turn: the fork of the job and
// of its encoder, and the job's share of joining the segments.
constexpr double kPerJob = 3.0;

int PartAt(double t) {
    for (const TimelineSlot& slot : kTimeline) {
        if (SlotHolds(slot, t) && slot.action == TimelineAction::DrawPart) {
            return slot.part;
        }
    }
    return 0;
}

double RunCost(int frame, long fps) {
    const int part = PartAt(FrameShowTime(frame, fps));
    return part > 0 ? kPartRun[part - 1] : kFlashRun;
}

double DrawnCost(int frame, long fps) {
    const double t = FrameShowTime(frame, fps);
    if (PartAt(t) == 0) {
        return kFlashDrawn;
    }
    double ms = kDrawn[0].ms;
    for (const DrawnFrom& from : kDrawn) {
        if (t >= from.time) {
            ms = from.ms;
        }
    }
    return ms;
}

} // namespace

// More pixels cost more only where the frame is drawn.
JobCosts ShowJobCosts(long fps, int scale) {
    JobCosts costs;
    costs.startUp = kStartUp;
    costs.perJob = kPerJob;
    costs.frameRun = [fps](int frame) { return RunCost(frame, fps); };
    costs.frameDrawn = [fps, scale](int frame) {
        return RunCost(frame, fps) + DrawnCost(frame, fps) * scale * scale;
    };
    return costs;
}
