/*
 * Ties each scene subcommand's spec to the function that runs it; the published specs and RunGroup
 * both draw on this one table.
 */
#include "SceneSubcommands.h"

namespace {
constexpr Subcommand kSubcommands[] = {
    {&kSceneDumpCommand, RunSceneDump},
    {&kSceneFromObjCommand, RunSceneFromObj},
    {&kSceneRenderCommand, RunSceneRender},
};
constexpr auto kSpecs = SpecsOf(kSubcommands);
} // namespace

std::span<const CommandSpec* const> SceneCommandSpecs() {
    return kSpecs;
}

int RunSceneCommand(int argc, char** argv, const Console& console) {
    return RunGroup("scene", kSubcommands, argc, argv, console);
}
