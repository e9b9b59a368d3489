#include <cstdio>

#include "Commands.h"

int RunTextureCommand(int, char**) {
    std::fprintf(stderr, "vantor: texture: not built yet\n");
    return 2;
}
