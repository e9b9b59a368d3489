#include <cstdio>
#include <cstring>

#include "ImageCommands.h"
#include "vantor/cli/Commands.h"

int RunImageCommand(int argc, char** argv, const Console& console) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintGroupUsage("image", console.out);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "dump") == 0) {
        return RunImageDump(argc - 1, argv + 1, console);
    }
    if (argc >= 2 && std::strcmp(argv[1], "convert") == 0) {
        return RunImageConvert(argc - 1, argv + 1, console);
    }
    if (argc >= 2) {
        std::fprintf(console.err, "vantor image: unknown subcommand '%s'\n", argv[1]);
    } else {
        std::fputs("vantor image: say which: dump, convert\n", console.err);
    }
    PrintGroupUsage("image", console.err);
    return 2;
}
