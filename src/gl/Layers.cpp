// The one record of which backends are installed over the default table (the
// driver's, or the web build's), in order: the top one is in use, and each
// forwards to the one under it. The only code that sets the table in use.
#include "gl/DefaultTable.h"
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

// The top of the record, or the default table when nothing is installed.
void UseTop() {
    active = count > 0 ? installed[count - 1] : &defaultTable;
}

int Find(const Calls& calls) {
    for (int k = count - 1; k >= 0; --k) {
        if (installed[k] == &calls) {
            return k;
        }
    }
    return -1;
}

} // namespace

// Constant-initialised, so that calls made while other files' statics are
// still being constructed already reach the default table.
constinit const Calls* active = &defaultTable;

const Calls& Driver() {
    return defaultTable;
}

void Install(const Calls& calls) {
    if (Find(calls) < 0) {
        if (count == kMostInstalled) {
            std::abort(); // more tables than the seam has
        }
        installed[count++] = &calls;
    }
    UseTop();
}

void Remove(const Calls& calls) {
    const int at = Find(calls);
    if (at >= 0) {
        for (int k = at; k + 1 < count; ++k) {
            installed[k] = installed[k + 1];
        }
        --count;
    }
    UseTop();
}

bool IsInstalled(const Calls& calls) {
    return Find(calls) >= 0;
}

const Calls& Below(const Calls& calls) {
    const int at = Find(calls);
    return at > 0 ? *installed[at - 1] : Driver();
}

} // namespace gl
