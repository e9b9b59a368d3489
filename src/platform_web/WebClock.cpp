#include "platform/WebClock.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

#include "platform/Counter.h"

// clang-format off
// The song's position in seconds as the listener hears it, or a negative number
// while no song clock runs (none started, or the audio output stands still).
EM_JS(double, JsSongPosition, (), {
    return Module.page && Module.page.songPosition ? Module.page.songPosition() : -1;
});
// Starts the decoded song at a position in seconds.
EM_JS(void, JsStartSong, (double offset), {
    if (Module.page && Module.page.startSong) Module.page.startSong(offset);
});
// Stops the song; the clock says where it starts again.
EM_JS(void, JsHoldSong, (), {
    if (Module.page && Module.page.stopSong) Module.page.stopSong();
});
// clang-format on

namespace platform {

namespace {

struct Clock {
    bool runs = false;
    i64 value = 0; // the last reading, or where the counter stands
    // The page clock's anchor: the counter read anchorTicks at anchorSeconds.
    i64 anchorTicks = 0;
    double anchorSeconds = 0.0;
    // A song asked for: the counter at that moment; started once the clock runs.
    bool songAsked = false;
    bool songStarted = false;
    i64 songTicks = 0;
};

Clock clock;

double PageSeconds() {
    return emscripten_get_now() / 1000.0;
}

i64 SecondsAsTicks(double seconds) {
    return static_cast<i64>(std::llround(seconds * static_cast<double>(kWebTicksPerSecond)));
}

i64 Read() {
    if (!clock.runs) {
        return clock.value;
    }
    const double now = PageSeconds();
    i64 value = clock.anchorTicks + SecondsAsTicks(now - clock.anchorSeconds);
    if (clock.songStarted) {
        const double position = JsSongPosition();
        if (position >= 0.0) {
            value = clock.songTicks + SecondsAsTicks(position);
        }
    }
    // Never backwards: a song clock that lags the page clock it took over from
    // holds the counter until it catches up.
    value = std::max(value, clock.value);
    clock.value = value;
    clock.anchorTicks = value;
    clock.anchorSeconds = now;
    return value;
}

} // namespace

void StepClockTo(i64 ticks) {
    clock.runs = false;
    clock.value = ticks;
    // A song playing stops with the clock and starts again where the clock next
    // runs from.
    if (clock.songStarted) {
        clock.songStarted = false;
        JsHoldSong();
    }
}

void RunClock() {
    clock.runs = true;
    clock.anchorTicks = clock.value;
    clock.anchorSeconds = PageSeconds();
    if (clock.songAsked && !clock.songStarted) {
        clock.songStarted = true;
        JsStartSong(static_cast<double>(clock.value - clock.songTicks) /
                    static_cast<double>(kWebTicksPerSecond));
    }
}

bool ClockRuns() {
    return clock.runs;
}

i64 LastClockReading() {
    return clock.value;
}

void SongAsked() {
    clock.songTicks = Read();
    clock.songAsked = true;
    clock.songStarted = false;
    if (clock.runs) {
        clock.songStarted = true;
        JsStartSong(0.0);
    }
}

void SongStopped() {
    Read();
    clock.songAsked = false;
    clock.songStarted = false;
}

bool QueryClock(i64* value) {
    *value = Read();
    return true;
}

bool QueryClockFrequency(i64* frequency) {
    *frequency = kWebTicksPerSecond;
    return true;
}

// A clock that stands moves only when the host steps it.
bool ClockIsVirtual() {
    return !clock.runs;
}

i64 RealNanosecondsUntil(i64 ticks) {
    const i64 now = clock.runs ? Read() : ticks;
    return now < ticks ? (ticks - now) * 1000000000 / kWebTicksPerSecond : 0;
}

} // namespace platform
