#include "SceneSubcommands.h"

namespace {
const CommandSpec* const kSpecs[] = {&kSceneDumpCommand, &kSceneFromObjCommand,
                                     &kSceneRenderCommand};
} // namespace

std::span<const CommandSpec* const> SceneCommandSpecs() {
    return kSpecs;
}

int RunSceneCommand(int argc, char** argv, const Console& console) {
    static const Subcommand kSubcommands[] = {
        {"dump", RunSceneDump},
        {"from-obj", RunSceneFromObj},
        {"render", RunSceneRender},
    };
    return RunGroup("scene", kSpecs, kSubcommands, argc, argv, console);
}
