#include "ShowCosts.h"

#include "runtime/Timeline.h"

namespace {

// What a job spends on the show's frames, in milliseconds of one core, measured
// part by part with the job, its one llvmpipe thread and its encoder (libx264 at
// 640 x 480) sharing that core. A frame run behind the 1 x 1 box still does all
// its vertex work, which is most of the cube part's cost. The plan only needs
// the ratios, which hold on other machines well enough.
struct FrameCost {
    double run;
    double drawn;
};
const FrameCost kFlashCost = {0.1, 6.0};
const FrameCost kPartCosts[] = {{0.4, 20.0}, {2.1, 26.0}, {0.9, 26.0}, {5.5, 16.0}};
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
