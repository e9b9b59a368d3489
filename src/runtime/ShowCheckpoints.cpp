/*
 * Holds show states ordered by frame, with a running byte total that insertion raises and thinning
 * lowers. Offer tests a frame before paying for a capture, and Keep tests again for states handed
 * in directly.
 */
#include "runtime/ShowCheckpoints.h"

#include <utility>

#include "runtime/Demo.h"

ShowCheckpoints::ShowCheckpoints(const CheckpointSettings& settings)
    : spacing(settings.everyFrames > 0 ? settings.everyFrames : 1), budget(settings.budgetBytes) {}

bool ShowCheckpoints::Wanted(i64 frame) const {
    return frame >= 0 && frame % spacing == 0 && states.count(frame) == 0;
}

void ShowCheckpoints::Keep(i64 frame, ShowState&& state) {
    if (!Wanted(frame)) {
        return;
    }
    // Measured before the move, which may empty state.
    bytes += state.Bytes();
    states.emplace(frame, std::move(state));
    // A lone state stays even when it exceeds the budget by itself. With spacing 60 and states at
    // 0, 60, 120 and 180, one pass leaves 0 and 120.
    while (bytes > budget && states.size() > 1) {
        Thin();
    }
}

void ShowCheckpoints::Offer(i64 frame, const Demo& demo) {
    if (Wanted(frame)) {
        ShowState state;
        demo.SaveState(&state);
        Keep(frame, std::move(state));
    }
}

const ShowState* ShowCheckpoints::AtOrBefore(i64 frame, i64* taken) const {
    auto after = states.upper_bound(frame);
    if (after == states.begin()) {
        return nullptr;
    }
    --after;
    *taken = after->first;
    return &after->second;
}

// The spacing stays as coarse as thinning made it.
void ShowCheckpoints::Clear() {
    states.clear();
    bytes = 0;
}

// The states off the doubled grid go; the start of the show always stays.
void ShowCheckpoints::Thin() {
    spacing *= 2;
    for (auto it = states.begin(); it != states.end();) {
        if (it->first % spacing != 0) {
            bytes -= it->second.Bytes();
            it = states.erase(it);
        } else {
            ++it;
        }
    }
}
