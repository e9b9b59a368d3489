#include "platform/Signals.h"

#include <cstdlib>

// A page has no terminal interrupt and no request to end: the tab closing ends
// everything at once. No signal ever asks the show to end here.
namespace platform {

void QuitOnSignals() {}

int QuitSignal() {
    return 0;
}

void EndBySignal(int) {
    std::abort();
}

bool TakeQuitSignal(int*) {
    return false;
}

} // namespace platform
