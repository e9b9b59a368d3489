/*
 * Keeps the image subcommands in one table that feeds both RunGroup and the list of specs, so the
 * two agree.
 */
#include "ImageCommands.h"

namespace {
constexpr Subcommand kSubcommands[] = {
    {&kImageDumpCommand, RunImageDump},
    {&kImageConvertCommand, RunImageConvert},
};
constexpr auto kSpecs = SpecsOf(kSubcommands);
} // namespace

std::span<const CommandSpec* const> ImageCommandSpecs() {
    return kSpecs;
}

int RunImageCommand(int argc, char** argv, const Console& console) {
    return RunGroup("image", kSubcommands, argc, argv, console);
}
