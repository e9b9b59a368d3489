// The one record of which backends are installed over the default table (the
// driver's, or the web build's), in order: the top one is in use, and each
// forwards to the one under it.
#include "gl/Gl.h"

#include <algorithm>
#include <vector>

namespace gl {
namespace {

// A plain static (no guard on each use): Below runs for every call a backend
// passes on.
constinit std::vector<const Calls*> installedTables;

std::vector<const Calls*>& Installed() {
    return installedTables;
}

} // namespace

void Install(const Calls& calls) {
    std::vector<const Calls*>& installed = Installed();
    if (std::find(installed.begin(), installed.end(), &calls) == installed.end()) {
        installed.push_back(&calls);
    }
    Use(installed.back());
}

void Remove(const Calls& calls) {
    std::vector<const Calls*>& installed = Installed();
    installed.erase(std::remove(installed.begin(), installed.end(), &calls), installed.end());
    Use(installed.empty() ? nullptr : installed.back());
}

bool IsInstalled(const Calls& calls) {
    const std::vector<const Calls*>& installed = Installed();
    return std::find(installed.begin(), installed.end(), &calls) != installed.end();
}

const Calls& Below(const Calls& calls) {
    const std::vector<const Calls*>& installed = Installed();
    for (std::size_t k = installed.size(); k-- > 0;) {
        if (installed[k] == &calls) {
            return k > 0 ? *installed[k - 1] : Driver();
        }
    }
    return Driver();
}

} // namespace gl
