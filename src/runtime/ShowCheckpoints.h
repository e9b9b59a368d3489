#pragma once

#include <cstddef>
#include <map>

#include "base/IntTypes.h"
#include "runtime/ShowState.h"

class Demo;

// The show's state kept every so many frames while it runs, so that a seek puts
// back the latest one at or before its moment and runs only the few frames after
// it. Frames are numbers on the show's frame grid. The states stay good for as
// long as the Demo they were taken from: the show runs the same way every time.
//
// Memory is bounded: when the states held grow past the budget, every other one
// goes and the spacing doubles, so the show is covered end to end at a coarser
// grain rather than up to some moment.
struct CheckpointSettings {
    int everyFrames = 60;                // one a second on the 60 fps grid
    std::size_t budgetBytes = 32u << 20; // 32 MiB
};

class ShowCheckpoints {
public:
    explicit ShowCheckpoints(const CheckpointSettings& settings = {});

    // Whether a state taken before frame should be kept: it lies on the grid and
    // none is held for it.
    bool Wanted(i64 frame) const;
    void Keep(i64 frame, ShowState&& state);
    // Keeps the state of demo, between two frames with frame next, when wanted.
    void Offer(i64 frame, const Demo& demo);
    // The latest state at or before frame, with the frame it was taken before;
    // null when none is held.
    const ShowState* AtOrBefore(i64 frame, i64* taken) const;
    void Clear();

    int Count() const { return int(states.size()); }
    std::size_t Bytes() const { return bytes; }
    int Spacing() const { return spacing; }

private:
    void Thin();

    std::map<i64, ShowState> states;
    std::size_t bytes = 0;
    int spacing;
    std::size_t budget;
};
