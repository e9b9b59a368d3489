#include <cstdio>
#include <cstring>

#include "SceneSubcommands.h"

namespace {
const CommandSpec* const kSpecs[] = {&kSceneDumpCommand, &kSceneFromObjCommand,
                                     &kSceneRenderCommand};
} // namespace

std::span<const CommandSpec* const> SceneCommandSpecs() {
    return kSpecs;
}

int RunSceneCommand(int argc, char** argv, const Console& console) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintGroupUsage("scene", kSpecs, console.out);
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
    return WrongGroupArgument(
        "scene", kSpecs,
        argc >= 2 ? UnknownSubcommand(kSpecs, argv[1]) : SayWhichSubcommand(kSpecs), console);
}
