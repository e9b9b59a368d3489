#include "CaptureSchedule.h"

#include <algorithm>

#include "runtime/Timeline.h"

bool ParseDecimal(const std::string& text, Decimal& value) {
    constexpr int kMaxDecimals = 6;
    constexpr i64 kMaxSeconds = 100000;
    Decimal result;
    bool digits = false;
    bool point = false;
    int decimals = 0;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point && ++decimals > kMaxDecimals) {
                return false;
            }
            result.units = result.units * 10 + (c - '0');
            if (point) {
                result.scale *= 10;
            }
            if (result.units > kMaxSeconds * result.scale) {
                return false;
            }
            digits = true;
        } else {
            return false;
        }
    }
    if (!digits) {
        return false;
    }
    value = result;
    return true;
}

bool ParseDecimalList(const std::string& text, std::vector<Decimal>& values) {
    std::vector<Decimal> parsed;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        Decimal value;
        if (!ParseDecimal(text.substr(start, comma - start), value)) {
            return false;
        }
        parsed.push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    values.insert(values.end(), parsed.begin(), parsed.end());
    return true;
}

namespace {

// The show time of frame k as the show's stopwatch gives it.
double FrameTime(i64 index, long fps) {
    return static_cast<float>(static_cast<double>(index) / static_cast<double>(fps));
}

int FindLastShowFrame(long fps) {
    i64 index = static_cast<i64>(kShowEnd) * fps;
    while (!(FrameTime(index, fps) > kShowEnd)) {
        ++index;
    }
    return static_cast<int>(index);
}

i64 CeilDivide(i64 a, i64 b) {
    return (a + b - 1) / b;
}

} // namespace

CaptureSchedule::CaptureSchedule(long fps) : fps(fps), lastShowFrame(FindLastShowFrame(fps)) {}

i64 CaptureSchedule::FirstFrameAtOrAfter(const Decimal& time) const {
    return CeilDivide(time.units * fps, time.scale);
}

void CaptureSchedule::AddRange(const Decimal& from, const Decimal& to) {
    const i64 first = FirstFrameAtOrAfter(from);
    const i64 last = to.infinite ? lastShowFrame : to.units * fps / to.scale;
    if (first > lastShowFrame) {
        pastTheEnd.push_back(first);
    }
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
    if (!pastTheEnd.empty()) {
        std::snprintf(text, sizeof text,
                      "frame %lld lies past the end of the show (its last frame at %ld fps is "
                      "%d, t = %.4f s)",
                      static_cast<long long>(pastTheEnd.front()), fps, lastShowFrame,
                      FrameTime(lastShowFrame, fps));
        problem = text;
        return false;
    }
    if (LastSavedFrame() < 0) {
        problem = "--from lies after --to: no frame would be saved";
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
    i64 last = frames.empty() ? -1 : *frames.rbegin();
    for (const Range& range : ranges) {
        if (range.first <= range.last) {
            last = std::max(last, range.last);
        }
    }
    return static_cast<int>(last);
}
