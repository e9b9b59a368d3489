#include "ImageCommands.h"

namespace {
const CommandSpec* const kSpecs[] = {&kImageDumpCommand, &kImageConvertCommand};
} // namespace

std::span<const CommandSpec* const> ImageCommandSpecs() {
    return kSpecs;
}

int RunImageCommand(int argc, char** argv, const Console& console) {
    static const Subcommand kSubcommands[] = {
        {"dump", RunImageDump},
        {"convert", RunImageConvert},
    };
    return RunGroup("image", kSpecs, kSubcommands, argc, argv, console);
}
