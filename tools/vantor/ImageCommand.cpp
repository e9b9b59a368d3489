#include <cstdio>

#include "Commands.h"

int RunImageCommand(int, char**) {
    std::fprintf(stderr, "vantor: image: not built yet\n");
    return 2;
}
