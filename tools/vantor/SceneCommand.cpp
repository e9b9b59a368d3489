#include <cstdio>

#include "Commands.h"

int RunSceneCommand(int, char**) {
    std::fprintf(stderr, "vantor: scene: not built yet\n");
    return 2;
}
