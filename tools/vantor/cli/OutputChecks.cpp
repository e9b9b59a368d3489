/*
 * Settles whether a command's output may be written, before any of it is. One pair of functions
 * compares the output with the input file, the other asks whether "-" would reach a terminal. An
 * empty reason means there is no objection.
 */
#include "OutputChecks.h"

#include <unistd.h>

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

bool OutputIsTerminal(const Console& console) {
    // fileno gives -1 for a stream with no descriptor, such as one made by fopencookie, which
    // would pass for no terminal; so the stream behind it is asked when there is one.
    std::FILE* stream = console.outTarget != nullptr ? console.outTarget : console.out;
    const int descriptor = fileno(stream);
    return descriptor >= 0 && isatty(descriptor) == 1;
}

std::string TerminalOutputProblem(const Console& console, const std::string& out) {
    if (out != "-" || !OutputIsTerminal(console)) {
        return {};
    }
    return "-o - would write bytes to the terminal; send standard output elsewhere "
           "(| or >) or name a file";
}
