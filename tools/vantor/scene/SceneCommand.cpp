#include <cstdio>
#include <cstring>

#include "SceneSubcommands.h"
#include "vantor/cli/Commands.h"

int RunSceneCommand(int argc, char** argv, const Console& console) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintGroupUsage("scene", console.out);
        return 0;
    }
    const struct {
        const char* name;
        int (*run)(int argc, char** argv, const Console& console);
    } subcommands[] = {
        {"dump", RunSceneDump},
        {"from-obj", RunSceneFromObj},
        {"render", RunSceneRender},
    };
    for (const auto& subcommand : subcommands) {
        if (argc >= 2 && std::strcmp(argv[1], subcommand.name) == 0) {
            return subcommand.run(argc - 1, argv + 1, console);
        }
    }
    if (argc >= 2) {
        std::fprintf(console.err, "vantor scene: unknown subcommand '%s'\n", argv[1]);
    } else {
        std::fputs("vantor scene: say which: dump, from-obj, render\n", console.err);
    }
    PrintGroupUsage("scene", console.err);
    return 2;
}
