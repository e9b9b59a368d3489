#include "Vantor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "ManualPages.h"
#include "image/Tga.h"
#include "vantor/bench/BenchCommands.h"
#include "vantor/capture/CaptureCommand.h"
#include "vantor/cli/NearestName.h"
#include "vantor/cli/WatchedOutput.h"
#include "vantor/image/ImageCommands.h"
#include "vantor/scene/SceneSubcommands.h"
#include "vantor/show/ShowCommands.h"
#include "vantor/texture/TextureCommands.h"

namespace {

// The commands in the order `vantor --help` lists them.
std::vector<const ToolCommand*> CommandsAsListed() {
    std::vector<const ToolCommand*> listed(ToolCommands().size());
    for (const ToolCommand& command : ToolCommands()) {
        listed[std::size_t(command.helpLine)] = &command;
    }
    return listed;
}

std::vector<std::string> CommandNames() {
    std::vector<std::string> names = {"help"};
    for (const ToolCommand* command : CommandsAsListed()) {
        names.emplace_back(command->name);
    }
    return names;
}

void PrintHelp(FILE* out) {
    std::fprintf(out, "usage: vantor COMMAND [ARGS...]\n\n"
                      "The maker's tool for the Brevanti show.\n\ncommands:\n");
    for (const ToolCommand* command : CommandsAsListed()) {
        std::fprintf(out, "  %s\n", command->usage);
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
    const char* const usage = "usage: vantor help [COMMAND [SUBCOMMAND]]\n";
    if (argc == 1 && std::strcmp(argv[0], "help") == 0) {
        std::fprintf(console.out, "%sthe usage of a command (also COMMAND --help)\n", usage);
        return 0;
    }
    const std::string path = argc == 1 ? argv[0] : std::string(argv[0]) + " " + argv[1];
    if (argc >= 3) {
        for (const CommandSpec* spec : AllCommandSpecs()) {
            if (path == spec->path) {
                std::fprintf(console.err,
                             "vantor help: unexpected '%s' after '%s'\n%s"
                             "try 'vantor help'\n",
                             argv[2], path.c_str(), usage);
                return 2;
            }
        }
    }
    if (argc <= 2) {
        for (const CommandSpec* spec : AllCommandSpecs()) {
            if (path == spec->path) {
                PrintUsage(*spec, console.out);
                return 0;
            }
        }
        if (argc == 1 && PrintGroupUsage(path, AllCommandSpecs(), console.out)) {
            return 0;
        }
    }
    // The command most likely meant: each word the nearest of its own level.
    std::string guess;
    if (argc <= 2) {
        const std::string group =
            SubcommandsOf(argv[0]).empty() ? NearestName(argv[0], CommandNames()) : argv[0];
        const std::vector<std::string> subcommands = SubcommandsOf(group);
        const std::string sub = argc == 2 ? NearestName(argv[1], subcommands) : "";
        if (argc == 1 || subcommands.empty()) {
            guess = group;
        } else if (!sub.empty()) {
            guess = group + " " + sub;
        }
        guess = guess.empty() || guess == path ? "" : " (did you mean " + guess + "?)";
    }
    std::fprintf(console.err,
                 "vantor help: no command '%s'%s\nusage: vantor help [COMMAND [SUBCOMMAND]]\n"
                 "try 'vantor help'\n",
                 path.c_str(), guess.c_str());
    return 2;
}

// The words that name the command a line runs, for its messages: "image dump" where
// the group has that subcommand, else the group alone.
std::string CommandPath(int argc, char** argv) {
    const std::string group = argv[1];
    if (group.empty() || group[0] == '-') {
        return {};
    }
    if (argc >= 3) {
        const std::string path = group + " " + argv[2];
        for (const CommandSpec* spec : AllCommandSpecs()) {
            if (path == spec->path) {
                return path;
            }
        }
    }
    return group;
}

int Dispatch(int argc, char** argv, const Console& console) {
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
        return Help(argc - 2, argv + 2, console);
    }
    if (std::strcmp(name, "--version") == 0) {
        std::fprintf(console.out, "vantor %s\n", BREVANTI_VERSION);
        return 0;
    }
    for (const ToolCommand& command : ToolCommands()) {
        if (std::strcmp(name, command.name) == 0) {
            return command.run(argc - 1, argv + 1, console);
        }
    }
    const bool option = name[0] == '-';
    const std::string problem =
        std::string(option ? "unknown option '" : "unknown command '") + name + "'" +
        DidYouMean(name, option ? std::vector<std::string>{"--help", "--version"} : CommandNames());
    PrintWrongArgument("", problem, "usage: vantor COMMAND [ARGS...]", console.err);
    return 2;
}

} // namespace

// What a command printed is only out once the stream has taken it: a full disk, a
// closed pipe or /dev/full shows as a failed write, perhaps only at the last flush.
int RunVantor(int argc, char** argv, const Console& console) {
    WatchedOutput out(console.out);
    const Console watched{out.Stream(), console.err,
                          console.outTarget != nullptr ? console.outTarget : console.out};
    // The TGA reader's own lines are the show's: each command says in its own words
    // what it could not read, and the lines would otherwise land in the middle of
    // what a command prints on standard output.
    static std::FILE* const quiet = std::fopen("/dev/null", "w");
    TgaSetMessageStream(quiet != nullptr ? quiet : console.err);
    int exitCode = Dispatch(argc, argv, watched);
    TgaSetMessageStream(nullptr);
    if (const int failure = out.Finish()) {
        const std::string path = argc >= 2 ? CommandPath(argc, argv) : std::string();
        std::fprintf(console.err, "vantor%s%s: cannot write standard output: %s\n",
                     path.empty() ? "" : " ", path.c_str(), std::strerror(failure));
        exitCode = 1;
    }
    return exitCode;
}
