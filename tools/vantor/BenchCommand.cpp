#include <cstdio>

#include "Commands.h"

int RunBenchCommand(int, char**) {
    std::fprintf(stderr, "vantor: bench: not built yet\n");
    return 2;
}
