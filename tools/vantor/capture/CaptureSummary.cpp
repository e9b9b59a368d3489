#include "CaptureSummary.h"

#include <cstdio>

namespace {

std::string Seconds(double seconds, int decimals = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, seconds);
    return text;
}

// Enough decimals that two frames never read the same: two up to 100 fps, three
// up to 1000.
int FrameDecimals(long fps) {
    int decimals = 2;
    for (long step = 100; step < fps; step *= 10) {
        ++decimals;
    }
    return decimals;
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string CaptureClosingLine(const CaptureDone& done) {
    if (done.frames.empty()) {
        return "nothing captured";
    }
    const double fps = double(done.fps);
    const int decimals = FrameDecimals(done.fps);
    const auto at = [decimals](double seconds) { return Seconds(seconds, decimals); };
    const double first = done.frames.front() / fps;
    const double last = done.frames.back() / fps;
    const std::string span = at(first) + " to " + at(last) + " s";
    std::string what;
    auto add = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    const std::size_t count = done.frames.size();
    // A span of frames one after another, or single frames picked out of the show.
    const bool contiguous = std::size_t(done.frames.back() - done.frames.front()) + 1 == count;
    if (!done.framesDir.empty()) {
        std::string where;
        if (count == 1) {
            where = " at " + at(first) + " s";
        } else if (contiguous) {
            where = " from " + span;
        } else if (count <= 4) {
            where = " at ";
            for (std::size_t i = 0; i < count; ++i) {
                where += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + at(done.frames[i] / fps);
            }
            where += " s";
        } else {
            where = " between " + at(first) + " and " + at(last) + " s";
        }
        add("saved " + Count(count, "frame", "frames") + where + " in " + done.framesDir);
    }
    if (!done.videoFile.empty()) {
        add("wrote " + done.videoFile + " (" + span + ", " + Count(count, "frame", "frames") + ")");
    }
    if (!done.audioFile.empty()) {
        add("wrote " + done.audioFile + " (" + span + ")");
    }
    const bool drawing = !done.framesDir.empty() || !done.videoFile.empty();
    // Every frame from the show's start runs, the ones before the first saved too.
    const double shown = drawing ? double(count) / fps : last - first + 1 / fps;
    std::string cost;
    if (drawing) {
        cost = "ran " + Count(std::size_t(done.frames.back()) + 1, "frame", "frames") + " in ";
    } else {
        cost = "rendered " + Seconds(shown) + " s of sound in ";
    }
    char took[64];
    std::snprintf(took, sizeof took, done.seconds < 1 ? "%.2f s" : "%.1f s", done.seconds);
    cost += took;
    // How it kept up with the show, where that says something: a span, not a frame.
    if (count > 1 && contiguous && done.seconds > 0) {
        std::snprintf(took, sizeof took, ", %.2f x real time", shown / done.seconds);
        cost += took;
    }
    return what + "; " + cost;
}
