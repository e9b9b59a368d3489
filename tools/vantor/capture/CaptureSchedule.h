#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/IntTypes.h"

// A time given on the command line, kept exact as units / scale (scale a power of
// ten), so that 27.35 s at 60 fps is frame 1641 exactly, with no rounding of
// binary fractions in the way.
struct Decimal {
    i64 units = 0;
    i64 scale = 1;
    bool infinite = false;

    static Decimal Infinite() { return Decimal{0, 1, true}; }
};

// Seconds such as "70", "27.35" or ".5": at most six decimals, at most 100000 s.
bool ParseDecimal(const std::string& text, Decimal& value);
// Times separated by commas; false when one is malformed or none is given.
bool ParseDecimalList(const std::string& text, std::vector<Decimal>& values);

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
};
