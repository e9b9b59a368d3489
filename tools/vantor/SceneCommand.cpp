/*
 * Checks the word after `scene` and hands over to the dump or from-obj handler, returning its exit
 * code, or prints usage with 0 for help and 2 for anything else.
 */
#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "SceneSubcommands.h"

namespace {

void PrintSceneUsage(FILE* out) {
    std::fprintf(out, "usage: vantor scene dump FILE.svx\n"
                      "       vantor scene from-obj IN.obj OUT.svx [OPTIONS]\n\n");
    PrintFromObjOptions(out);
}

} // namespace

int RunSceneCommand(int argc, char** argv, const Console& console) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintSceneUsage(console.out);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "dump") == 0) {
        if (argc != 3) {
            std::fprintf(console.err, "usage: vantor scene dump FILE.svx\n");
            return 2;
        }
        return RunSceneDump(argv[2], console);
    }
    if (argc >= 2 && std::strcmp(argv[1], "from-obj") == 0) {
        // Skips two entries, so the handler's argv[0] is already the first path or option.
        return RunSceneFromObj(argc - 2, argv + 2, console);
    }
    PrintSceneUsage(console.err);
    return 2;
}
