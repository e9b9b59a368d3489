#include "Vantor.h"

#include <cstdio>
#include <cstring>

#include "Commands.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv, const Console& console);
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

int RunVantor(int argc, char** argv, const Console& console) {
    if (argc < 2) {
        PrintHelp(console.err);
        return 2;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
        std::strcmp(name, "help") == 0) {
        PrintHelp(console.out);
        return 0;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::fprintf(console.out, "vantor %s\n", BREVANTI_VERSION);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(name, command.name) == 0) {
            return command.run(argc - 1, argv + 1, console);
        }
    }
    std::fprintf(console.err, "vantor: unknown command '%s' (try vantor --help)\n", name);
    return 2;
}
