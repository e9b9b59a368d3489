#pragma once

#include <string>
#include <vector>

// What a run of vantor gave: its exit code and everything it printed.
struct VantorRun {
    int exit = -1;
    std::string out;
    std::string err;
};

// vantor's command line run in this process ("vantor" is put before the
// arguments), printing into files of its own that are read back.
VantorRun RunVantor(const std::vector<std::string>& arguments);

// The same with standard output sent to the file at outPath, as `> outPath` would
// send it (/dev/full stands for a full disk); run.out stays empty.
VantorRun RunVantorWithOutput(const std::string& outPath,
                              const std::vector<std::string>& arguments);

// The built program, for what only a process of its own shows: the messages
// the engine's readers print on standard output themselves, and capture, which
// brings up the offscreen video driver. The test program depends on it.
VantorRun RunVantorProgram(const std::vector<std::string>& arguments);

// The built program's path, for a test that runs it on its own terms (one it
// interrupts, say).
const char* VantorProgram();
