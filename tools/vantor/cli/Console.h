#pragma once

#include <cstdio>

// Where a command writes what it prints: the tool gives it standard output and
// standard error, a test files of its own to read back.
struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};
