// The one record of which backends are installed over the default table (the
// driver's, or the web build's), in order: the top one is in use, and each
// forwards to the one under it.
#include "gl/Gl.h"

#include <cstdlib>

namespace gl {
namespace {

// Each backend's table is installed at most once, and there are four of them
// (the GLES 2 pipeline, the keeper, the recorder, the list book). A plain array,
// with no guard on each use: Below runs for every call a backend passes on.
constexpr int kMostInstalled = 8;
const Calls* installed[kMostInstalled] = {};
int count = 0;

int Find(const Calls& calls) {
    for (int k = count - 1; k >= 0; --k) {
        if (installed[k] == &calls) {
            return k;
        }
    }
    return -1;
}

} // namespace

void Install(const Calls& calls) {
    if (Find(calls) < 0) {
        if (count == kMostInstalled) {
            std::abort(); // more tables than the seam has
        }
        installed[count++] = &calls;
    }
    Use(installed[count - 1]);
}

void Remove(const Calls& calls) {
    const int at = Find(calls);
    if (at >= 0) {
        for (int k = at; k + 1 < count; ++k) {
            installed[k] = installed[k + 1];
        }
        --count;
    }
    Use(count > 0 ? installed[count - 1] : nullptr);
}

bool IsInstalled(const Calls& calls) {
    return Find(calls) >= 0;
}

const Calls& Below(const Calls& calls) {
    const int at = Find(calls);
    return at > 0 ? *installed[at - 1] : Driver();
}

} // namespace gl
