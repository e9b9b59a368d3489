/*
 * Turns times into frame numbers by whole-number division and collects them as inclusive ranges
 * and single frames. Adding reports nothing: frames past the show's end and backwards ranges are
 * only noted, and Check turns them into a message once everything has been added.
 */
#include "CaptureSchedule.h"

#include <algorithm>

#include "runtime/Timeline.h"

namespace {

i64 CeilDivide(i64 a, i64 b) {
    // Rounds up, for a not negative and b above zero: 3 / 2 gives (3 + 1) / 2 = 2.
    return (a + b - 1) / b;
}

} // namespace

CaptureSchedule::CaptureSchedule(long fps) : fps(fps), lastShowFrame(::LastShowFrame(fps)) {}

i64 CaptureSchedule::FirstFrameAtOrAfter(const Decimal& time) const {
    return CeilDivide(time.units * fps, time.scale);
}

void CaptureSchedule::AddRange(const Decimal& from, const Decimal& to) {
    const i64 first = FirstFrameAtOrAfter(from);
    // The end rounds down where the start rounds up. At 30 fps, 0.05 s is frame 1.5, so a range
    // from 0.05 to 0.05 gets first 2 and last 1: it is empty.
    const i64 last = to.infinite ? lastShowFrame : to.units * fps / to.scale;
    // At most 100000 s in millionths: the products fit.
    backwards = backwards || (!to.infinite && from.units * to.scale > to.units * from.scale);
    if (first > lastShowFrame) {
        pastTheEnd.push_back(first);
    }
    // Empty ranges are stored as well; Saves matches no index in them and LastSavedFrame skips
    // them.
    ranges.push_back({first, std::min<i64>(last, lastShowFrame)});
}

void CaptureSchedule::AddFirstFrameAtOrAfter(const Decimal& time) {
    const i64 index = FirstFrameAtOrAfter(time);
    if (index > lastShowFrame) {
        pastTheEnd.push_back(index);
    } else {
        frames.insert(index);
    }
}

bool CaptureSchedule::Check(std::string& problem) const {
    char text[160];
    // Tested first because a range that starts past the end is also empty, and would otherwise get
    // the vaguer message below.
    if (!pastTheEnd.empty()) {
        std::snprintf(text, sizeof text,
                      "frame %lld lies past the end of the show (its last frame at %ld fps is "
                      "%d, t = %.4f s)",
                      static_cast<long long>(pastTheEnd.front()), fps, lastShowFrame,
                      FrameShowTime(lastShowFrame, fps));
        problem = text;
        return false;
    }
    if (LastSavedFrame() < 0) {
        if (backwards) {
            problem = "--from lies after --to: no frame would be saved";
        } else {
            // In order, but closer together than one frame and between two.
            std::snprintf(text, sizeof text,
                          "the span from --from to --to holds no frame at %ld fps (one every "
                          "%.4f s): no frame would be saved",
                          fps, 1.0 / double(fps));
            problem = text;
        }
        return false;
    }
    // Reached when something else does save a frame; a backwards range is refused even then.
    if (backwards) {
        problem = "--from lies after --to: the range holds no frame";
        return false;
    }
    return true;
}

bool CaptureSchedule::Saves(int index) const {
    if (frames.count(index) != 0) {
        return true;
    }
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const Range& r) { return r.first <= index && index <= r.last; });
}

int CaptureSchedule::LastSavedFrame() const {
    // The set is ordered, so its last element is the largest. With nothing to save the result
    // stays -1, which makes FramesToRun 0.
    i64 last = frames.empty() ? -1 : *frames.rbegin();
    for (const Range& range : ranges) {
        if (range.first <= range.last) {
            last = std::max(last, range.last);
        }
    }
    return static_cast<int>(last);
}
