#include "OutputChecks.h"

#include <cstdio>

#include "atomic_file/AtomicFile.h"

std::string OwnInputProblem(const std::string& in, const std::string& out) {
    if (!IsSameFile(in, out)) {
        return {};
    }
    return "'" + out + "' is the input '" + in + "' itself; write to another file";
}

bool RefusesToOverwriteInput(const Console& console, const char* command, const std::string& in,
                             const std::string& out) {
    const std::string problem = OwnInputProblem(in, out);
    if (problem.empty()) {
        return false;
    }
    std::fprintf(console.err, "%s: %s\n", command, problem.c_str());
    return true;
}
