#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "vantor/cli/Decimal.h"

// Which frames of a capture at a whole number of frames per second are saved.
// Frame k is drawn at k / fps seconds; the show's last frame is the first whose
// single-precision time is past the end of the show.
class CaptureSchedule {
public:
    explicit CaptureSchedule(long fps);

    // Every frame with from <= k / fps <= to.
    void AddRange(const Decimal& from, const Decimal& to);
    // The first frame with k / fps >= time.
    void AddFirstFrameAtOrAfter(const Decimal& time);
    // False, with the reason, when nothing would be saved or a time lies past the
    // show's last frame.
    bool Check(std::string& problem) const;

    bool Saves(int index) const;
    int LastSavedFrame() const;
    int FramesToRun() const { return LastSavedFrame() + 1; }
    int LastShowFrame() const { return lastShowFrame; }

private:
    i64 FirstFrameAtOrAfter(const Decimal& time) const;

    long fps;
    int lastShowFrame;
    struct Range {
        i64 first;
        i64 last;
    };
    std::vector<Range> ranges;
    std::set<i64> frames;
    std::vector<i64> pastTheEnd;
    bool backwards = false; // a range whose start lies after its end
};
