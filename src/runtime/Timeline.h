#pragma once

#include "base/IntTypes.h"

// The show's timeline in seconds of show time: which part draws, and the white
// flashes between parts. Every bound is a strict test made in double precision
// on the single-precision show time, so 65.3f (just above 65.3) is a flash
// frame and a frame at exactly 99.0 falls into no slot at all.
enum class TimelineAction { DrawPart, WhiteFlash };

struct TimelineSlot {
    double after; // the slot holds t when after < t < before
    double before;
    TimelineAction action;
    int part;        // 1 to 4 for DrawPart
    bool clearBlack; // the show sets the clear colour to opaque black first
};

inline constexpr double kForever = 1.0e300;

inline constexpr TimelineSlot kTimeline[] = {
    {-kForever, 65.3, TimelineAction::DrawPart, 1, false},
    {65.3, 65.4, TimelineAction::WhiteFlash, 0, false},
    {65.4, 81.3, TimelineAction::DrawPart, 2, true},
    {81.3, 81.4, TimelineAction::WhiteFlash, 0, false},
    {81.4, 99.0, TimelineAction::DrawPart, 3, true},
    {99.0, 99.1, TimelineAction::WhiteFlash, 0, false},
    {99.1, kForever, TimelineAction::DrawPart, 4, true},
};

// The show ends after the first frame past this.
inline constexpr double kShowEnd = 161.0;

inline bool SlotHolds(const TimelineSlot& slot, double t) {
    return slot.after < t && t < slot.before;
}

// The show time of frame index at fps frames a second, as the show's stopwatch
// reads it: the quotient in double precision, rounded to single.
inline double FrameShowTime(i64 index, long fps) {
    return static_cast<float>(static_cast<double>(index) / static_cast<double>(fps));
}

// The show's last frame at fps frames a second: the first whose show time is
// past kShowEnd.
inline int LastShowFrame(long fps) {
    i64 index = static_cast<i64>(kShowEnd) * fps;
    while (!(FrameShowTime(index, fps) > kShowEnd)) {
        ++index;
    }
    return static_cast<int>(index);
}
