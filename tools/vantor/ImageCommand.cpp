/*
 * Routes the word after `image` to the dump or convert handler and returns that handler's exit
 * code, with help going to console.out as 0 and anything unrecognised getting the same usage on
 * console.err as 2.
 */
#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "ImageCommands.h"

namespace {

const char kUsage[] =
    "usage: vantor image dump FILE.tga\n"
    "       vantor image convert IN OUT\n"
    "\n"
    "  dump      print the TGA reader's messages, then one line of JSON with the\n"
    "            header and the decoded pixels (AARRGGBB, top row first);\n"
    "            exit 0 when the file loaded, 1 when it did not\n"
    "  convert   read a TGA or JPEG picture, write it as .png or .tga\n";

} // namespace

int RunImageCommand(int argc, char** argv, const Console& console) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, console.out);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "dump") == 0) {
        // Shifting by one makes `dump` the handler's own argv[0], so `image dump a.tga` arrives
        // there with argc 2.
        return RunImageDump(argc - 1, argv + 1, console);
    }
    if (argc >= 2 && std::strcmp(argv[1], "convert") == 0) {
        return RunImageConvert(argc - 1, argv + 1, console);
    }
    std::fputs(kUsage, console.err);
    return 2;
}
