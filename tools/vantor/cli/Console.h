#pragma once

#include <cstdio>

// Where a command writes what it prints: the tool gives it standard output and
// standard error, a test files of its own to read back.
struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    // The stream out passes everything on to, when out is a stream in front of it
    // (tools/vantor/WatchedOutput.h): such a stream has no file number of its own,
    // so whether the output is a terminal is asked of this one.
    std::FILE* outTarget = nullptr;
};
