#include <cstdio>
#include <cstring>

#include "ImageCommands.h"

namespace {
const CommandSpec* const kSpecs[] = {&kImageDumpCommand, &kImageConvertCommand};
} // namespace

std::span<const CommandSpec* const> ImageCommandSpecs() {
    return kSpecs;
}

int RunImageCommand(int argc, char** argv, const Console& console) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintGroupUsage("image", kSpecs, console.out);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "dump") == 0) {
        return RunImageDump(argc - 1, argv + 1, console);
    }
    if (argc >= 2 && std::strcmp(argv[1], "convert") == 0) {
        return RunImageConvert(argc - 1, argv + 1, console);
    }
    return WrongGroupArgument(
        "image", kSpecs,
        argc >= 2 ? UnknownSubcommand(kSpecs, argv[1]) : SayWhichSubcommand(kSpecs), console);
}
