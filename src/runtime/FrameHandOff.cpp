/*
 * Steps back from a wanted frame past those no timeline slot covers, to the earliest that must be
 * drawn.
 */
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

i64 FirstFrameToDraw(i64 frame, long rate) {
    i64 first = frame < 0 ? 0 : frame;
    // If only frame 5 lies in no slot, asking for 5 gives 4.
    while (first > 0 && MustDrawForNextFrame(FrameShowTime(first, rate), true)) {
        --first;
    }
    return first;
}
