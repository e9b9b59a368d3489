#include "runtime/FrameHandOff.h"

#include "runtime/Timeline.h"

bool TimelineDrawsAt(double t) {
    for (const TimelineSlot& slot : kTimeline) {
        if (SlotHolds(slot, t)) {
            return true;
        }
    }
    return false;
}

bool MustDrawForNextFrame(double nextShowTime, bool nextDrawn) {
    return nextDrawn && !TimelineDrawsAt(nextShowTime);
}
