// The show's frame grid over whichever clock the platform layer has: the counter
// the show's stopwatches read is the grid's frame while the grid is on, the clock
// otherwise. Shared by the desktop and the browser layers.
#include "platform/Counter.h"

namespace platform {

namespace {

bool gridOn = false;
i64 gridRate = 0;
i64 gridFrame = 0;

} // namespace

bool QueryPerformanceCounter(i64* value) {
    if (gridOn) {
        *value = gridFrame;
        return gridRate != 0;
    }
    return QueryClock(value);
}

bool QueryPerformanceFrequency(i64* frequency) {
    if (gridOn) {
        *frequency = gridRate;
        return gridRate != 0;
    }
    return QueryClockFrequency(frequency);
}

void UseFrameGrid(i64 framesPerSecond) {
    gridOn = true;
    gridRate = framesPerSecond;
    gridFrame = 0;
}

void SetGridFrame(i64 frame) {
    gridFrame = frame;
}

void StopFrameGrid() {
    gridOn = false;
}

} // namespace platform
