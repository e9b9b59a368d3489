/*
 * Hands the command line to the command named by its first word. RunVantor deals with help and the
 * version itself, then searches kCommands and returns the exit code of the function it finds
 * there. A missing or unknown command gives 2.
 */
#include "Vantor.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv, const Console& console);
};

// The order here is the order of the help text. A new row is enough to make a command both listed
// and runnable, but its own usage comes from AllCommandSpecs.
const Command kCommands[] = {
    {"texture", "texture render|list|disasm ...  run, list and read texture scripts",
     RunTextureCommand},
    {"image", "image dump|convert ...         read TGA and JPEG pictures", RunImageCommand},
    {"scene", "scene dump|from-obj ...        read and make SVX scene files", RunSceneCommand},
    {"capture",
     "capture [--fps N] ... --video F.mp4  play the show offscreen: frames, sound, video",
     RunCaptureCommand},
    {"display", "display                        whether the show has a display here",
     RunDisplayCommand},
    {"bench", "bench textures                 time the engine's hot paths", RunBenchCommand},
    {"completion", "completion bash                the bash completion script",
     RunCompletionCommand},
};

void PrintHelp(FILE* out) {
    std::fprintf(out, "usage: vantor COMMAND [ARGS...]\n\n"
                      "The maker's tool for the Brevanti show.\n\ncommands:\n");
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %s\n", command.usage);
    }
    std::fprintf(out, "\n  help COMMAND [SUBCOMMAND]   the usage of a command (also COMMAND "
                      "--help)\n  --help       this text\n  --version    the tool's version\n");
}

// vantor help [COMMAND [SUBCOMMAND]]
int Help(int argc, char** argv, const Console& console) {
    if (argc == 0) {
        PrintHelp(console.out);
        return 0;
    }
    // Joins the words with a space to match a spec's path, such as "bench show". With three or
    // more words only the first two are joined, and they serve just for the error message.
    const std::string path = argc == 1 ? argv[0] : std::string(argv[0]) + " " + argv[1];
    if (argc <= 2) {
        for (const CommandSpec* spec : AllCommandSpecs()) {
            if (path == spec->path) {
                PrintUsage(*spec, console.out);
                return 0;
            }
        }
        // A single word may name a group whose subcommands have the specs, so this is tried once
        // no spec has that exact path.
        if (argc == 1 && PrintGroupUsage(path, console.out)) {
            return 0;
        }
    }
    std::fprintf(console.err, "vantor help: no command '%s' (try vantor --help)\n", path.c_str());
    return 2;
}

} // namespace

int RunVantor(int argc, char** argv, const Console& console) {
    if (argc < 2) {
        PrintHelp(console.err);
        return 2;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        PrintHelp(console.out);
        return 0;
    }
    if (std::strcmp(name, "help") == 0) {
        // Help gets only the words after "help", so its argc of 0 means a plain "vantor help".
        return Help(argc - 2, argv + 2, console);
    }
    if (std::strcmp(name, "--version") == 0) {
        std::fprintf(console.out, "vantor %s\n", BREVANTI_VERSION);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(name, command.name) == 0) {
            // Drops the program name: for "vantor texture list" the command gets argc 2, with
            // "texture" as argv[0] and "list" as argv[1].
            return command.run(argc - 1, argv + 1, console);
        }
    }
    std::fprintf(console.err, "vantor: unknown command '%s' (try vantor --help)\n", name);
    return 2;
}
