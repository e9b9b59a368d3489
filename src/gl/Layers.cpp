// The one record of which backends are installed over the default table (the
// driver's, or the web build's), in order: the top one is in use, and each
// forwards to the one under it.
#include "gl/Gl.h"

#include <algorithm>
#include <vector>

namespace gl {
namespace {

std::vector<const Calls*>& Installed() {
    static std::vector<const Calls*> installed;
    return installed;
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
    const auto found = std::find(installed.begin(), installed.end(), &calls);
    return found == installed.end() || found == installed.begin() ? Driver() : **(found - 1);
}

} // namespace gl
