#include "ShowCosts.h"

#include "runtime/Timeline.h"

namespace {

// What a job spends on the show's frames, in milliseconds of one core, measured
// part by part with the job, its one llvmpipe thread and its encoder (libx264 at
// 640 x 480) sharing that core. A frame only run goes to the state keeper, which
// draws nothing: what is left is the part's own work and the scene renderer's
// walk over its faces (vantor bench show, run ms). The plan only needs the
// ratios, which hold on other machines well enough.
struct FrameCost {
    double run;
    double drawn;
};
const FrameCost kFlashCost = {0.005, 6.0};
const FrameCost kPartCosts[] = {{0.01, 20.0}, {0.3, 26.0}, {0.02, 26.0}, {0.25, 16.0}};
constexpr double kStartUpCost = 300.0;

const FrameCost& CostAt(int frame, long fps) {
    const double t = FrameShowTime(frame, fps);
    for (const TimelineSlot& slot : kTimeline) {
        if (SlotHolds(slot, t) && slot.action == TimelineAction::DrawPart) {
            return kPartCosts[slot.part - 1];
        }
    }
    return kFlashCost;
}

} // namespace

// More pixels cost more only where the frame is drawn.
JobCosts ShowJobCosts(long fps, int scale) {
    JobCosts costs;
    costs.startUp = kStartUpCost;
    costs.frameRun = [fps](int frame) { return CostAt(frame, fps).run; };
    costs.frameDrawn = [fps, scale](int frame) { return CostAt(frame, fps).drawn * scale * scale; };
    return costs;
}
