// The list of every command's table, and what is made from it alone: `vantor
// help`, the usage of a command group and the bash completion script.

#include <cstring>
#include <set>
#include <string>

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Commands.h"

std::span<const CommandSpec* const> AllCommandSpecs() {
    // clang-format off
    static const CommandSpec* const kSpecs[] = {
        &kTextureRenderCommand,
        &kTextureWatchCommand,
        &kTextureListCommand,
        &kTextureOpsCommand,
        &kTextureDisasmCommand,
        &kTextureAsmCommand,
        &kTextureExportCommand,
        &kImageDumpCommand,
        &kImageConvertCommand,
        &kSceneDumpCommand,
        &kSceneFromObjCommand,
        &kSceneRenderCommand,
        &kCaptureCommand,
        &kPlayCommand,
        &kBenchAllCommand,
        &kBenchTexturesCommand,
        &kBenchShowCommand,
        &kBenchCaptureCommand,
        &kCompletionCommand,
        &kDisplayCommand,
    };
    // clang-format on
    return kSpecs;
}

namespace {

std::string FirstWord(const char* path) {
    const char* space = std::strchr(path, ' ');
    return space == nullptr ? std::string(path) : std::string(path, space);
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

const char* CompgenFor(Completion completion) {
    switch (completion) {
    case Completion::File:
        return "compgen -f -- \"$cur\"";
    case Completion::Directory:
        return "compgen -d -- \"$cur\"";
    case Completion::None:
    case Completion::Words:
        break;
    }
    return nullptr;
}

} // namespace

bool PrintGroupUsage(const std::string& group, std::FILE* out) {
    bool any = false;
    for (const CommandSpec* spec : AllCommandSpecs()) {
        if (FirstWord(spec->path) == group) {
            std::fprintf(out, "%s vantor %s %s\n", any ? "      " : "usage:", spec->path,
                         spec->synopsis);
            any = true;
        }
    }
    if (any) {
        std::fprintf(out,
                     "\n'vantor help %s SUBCOMMAND' or 'vantor %s SUBCOMMAND --help' tells more.\n",
                     group.c_str(), group.c_str());
    }
    return any;
}

void PrintBashCompletion(std::FILE* out) {
    std::set<std::string> groups;
    std::string topWords = "--help --version";
    for (const CommandSpec* spec : AllCommandSpecs()) {
        const std::string first = FirstWord(spec->path);
        if (groups.insert(first).second) {
            topWords += " " + first;
        }
    }
    std::fputs("# bash completion for vantor, made by 'vantor completion bash' from the tables of\n"
               "# its commands.\n"
               "_vantor() {\n"
               "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
               "    local first=\"${COMP_WORDS[1]:-}\" second=\"${COMP_WORDS[2]:-}\" path=\"\"\n"
               "    COMPREPLY=()\n",
               out);
    // Which command the words so far name: two words where the group has
    // subcommands, one where the command stands alone.
    std::fputs("    case \"$first $second\" in\n", out);
    for (const CommandSpec* spec : AllCommandSpecs()) {
        if (std::strchr(spec->path, ' ') != nullptr) {
            std::fprintf(out, "    %s) path=\"$first $second\" ;;\n", Quoted(spec->path).c_str());
        }
    }
    std::fputs("    *)\n        case \"$first\" in\n", out);
    for (const CommandSpec* spec : AllCommandSpecs()) {
        if (std::strchr(spec->path, ' ') == nullptr) {
            std::fprintf(out, "        %s) path=\"$first\" ;;\n", Quoted(spec->path).c_str());
        }
    }
    std::fputs("        esac ;;\n    esac\n", out);
    std::fprintf(out,
                 "    if [ -z \"$path\" ]; then\n"
                 "        if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                 "            COMPREPLY=($(compgen -W %s -- \"$cur\"))\n"
                 "        elif [ \"$COMP_CWORD\" -eq 2 ]; then\n"
                 "            case \"$first\" in\n",
                 Quoted(topWords).c_str());
    for (const std::string& group : groups) {
        std::string subcommands;
        for (const CommandSpec* spec : AllCommandSpecs()) {
            const char* space = std::strchr(spec->path, ' ');
            if (space != nullptr && FirstWord(spec->path) == group) {
                subcommands += (subcommands.empty() ? "" : " ") + std::string(space + 1);
            }
        }
        if (!subcommands.empty()) {
            std::fprintf(out, "            %s) COMPREPLY=($(compgen -W %s -- \"$cur\")) ;;\n",
                         Quoted(group).c_str(), Quoted(subcommands).c_str());
        }
    }
    std::fprintf(out, "            help) COMPREPLY=($(compgen -W %s -- \"$cur\")) ;;\n",
                 Quoted(topWords.substr(std::strlen("--help --version "))).c_str());
    std::fputs("            esac\n        fi\n        return 0\n    fi\n", out);
    std::fputs("    case \"$path\" in\n", out);
    for (const CommandSpec* spec : AllCommandSpecs()) {
        std::fprintf(out, "    %s)\n        case \"$prev\" in\n", Quoted(spec->path).c_str());
        std::string optionWords = "--help";
        for (const OptionSpec& option : spec->options) {
            optionWords += std::string(" ") + option.name;
            if (option.value == nullptr) {
                continue;
            }
            std::string action = "return 0";
            if (option.complete == Completion::Words && option.words != nullptr) {
                action = "COMPREPLY=($(compgen -W " + Quoted(option.words()) +
                         " -- \"$cur\")); return 0";
            } else if (const char* compgen = CompgenFor(option.complete)) {
                action = std::string("COMPREPLY=($(") + compgen + ")); return 0";
            }
            std::fprintf(out, "        %s) %s ;;\n", Quoted(option.name).c_str(), action.c_str());
        }
        const char* operandCompgen =
            spec->operands.empty() ? nullptr : CompgenFor(spec->operands[0].complete);
        std::fprintf(out,
                     "        esac\n"
                     "        if [[ \"$cur\" == -* ]]; then\n"
                     "            COMPREPLY=($(compgen -W %s -- \"$cur\"))\n",
                     Quoted(optionWords).c_str());
        if (operandCompgen != nullptr) {
            std::fprintf(out, "        else\n            COMPREPLY=($(%s))\n", operandCompgen);
        }
        std::fputs("        fi ;;\n", out);
    }
    std::fputs("    esac\n    return 0\n}\ncomplete -o filenames -F _vantor vantor\n", out);
}

namespace {
const OperandSpec kCompletionOperands[] = {{"bash", Completion::None}};
} // namespace

const CommandSpec kCompletionCommand = {
    "completion",
    "bash",
    "print the bash completion script for vantor (source it, or install it as "
    "share/bash-completion/completions/vantor)",
    {},
    kCompletionOperands,
};

int RunCompletionCommand(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kCompletionCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    if (arguments.Operands()[0] != "bash") {
        return WrongArgument(kCompletionCommand, console,
                             "only bash completion is made, not '" + arguments.Operands()[0] + "'");
    }
    PrintBashCompletion(console.out);
    return 0;
}
