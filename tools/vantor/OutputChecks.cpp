/*
 * Keeps a command from writing over its own input: on a match it prints the reason and returns
 * true, and callers then exit with 1.
 */
#include "OutputChecks.h"

#include <cstdio>

#include "atomic_file/AtomicFile.h"

bool RefusesToOverwriteInput(const Console& console, const char* command, const std::string& in,
                             const std::string& out) {
    if (!IsSameFile(in, out)) {
        return false;
    }
    std::fprintf(console.err, "%s: '%s' is the input '%s' itself; write to another file\n", command,
                 out.c_str(), in.c_str());
    return true;
}
