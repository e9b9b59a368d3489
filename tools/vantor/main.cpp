#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "base/OutOfMemory.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

const Command kCommands[] = {
    {"texture", "texture render|list|disasm ...  run, list and read texture scripts",
     RunTextureCommand},
    {"image", "image dump|convert ...         read TGA and JPEG pictures", RunImageCommand},
    {"scene", "scene dump|from-obj ...        read and make SVX scene files", RunSceneCommand},
    {"capture", "capture [--fps N] ... --frames DIR  play the show offscreen and save frames",
     RunCaptureCommand},
    {"bench", "bench textures                 time the engine's hot paths", RunBenchCommand},
};

void PrintHelp(FILE* out) {
    std::fprintf(out, "usage: vantor COMMAND [ARGS...]\n\n"
                      "The maker's tool for the Brevanti show.\n\ncommands:\n");
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %s\n", command.usage);
    }
    std::fprintf(out, "\n  --help       this text\n  --version    the tool's version\n");
}

} // namespace

int main(int argc, char** argv) {
    ExitOnOutOfMemory("vantor");
    if (argc < 2) {
        PrintHelp(stderr);
        return 2;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
        std::strcmp(name, "help") == 0) {
        PrintHelp(stdout);
        return 0;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::printf("vantor %s\n", BREVANTI_VERSION);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(name, command.name) == 0) {
            return command.run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "vantor: unknown command '%s' (try vantor --help)\n", name);
    return 2;
}
