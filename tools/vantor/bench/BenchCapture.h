#pragma once

#include <string>
#include <vector>

#include "vantor/cli/Console.h"

// A whole capture of the show, timed from outside: `vantor capture` run as a
// child of this program (the same vantor, /proc/self/exe), its wall time and its
// peak resident memory (the largest of it and the processes it waited for).
//
// Linux carries the high-water mark of the memory a process leaves through exec
// into the new program's, and a spawned child starts in this process's memory:
// the child's peak is never reported below what this process holds when it starts
// it. So a capture is measured while this process is still small (before the
// show's runs) and with this process's own mark started again.
//
// Ctrl-C, SIGTERM or SIGHUP while the capture runs stop it (it ends its jobs
// itself), remove the scratch folder and then end this process by the same
// signal; the capture dies with this process if it is killed.
struct CaptureFigures {
    int fps = 60;
    bool video = false;
    bool sound = false;
    double showSeconds = 0; // the length of the show captured
    double wallSeconds = 0;
    double peakBytes = 0;
    // The most a job and the processes it started held at once (the sum of their
    // peaks, looked at every few milliseconds), and how many jobs there were.
    double jobPeakBytes = 0;
    int jobs = 0;
    int exitCode = -1;                  // the child's; -1 when it could not be run or was killed
    std::vector<std::string> arguments; // after "vantor"
};

CaptureFigures BenchCapture(int fps, const Console& console);
