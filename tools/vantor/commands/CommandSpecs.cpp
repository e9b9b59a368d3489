// The list of every command's table, gathered from the groups' own lists, and
// what is made from it alone: the bash completion script.

#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "vantor/bench/BenchCommands.h"
#include "vantor/capture/CaptureCommand.h"
#include "vantor/cli/CommandLine.h"
#include "vantor/image/ImageCommands.h"
#include "vantor/scene/SceneSubcommands.h"
#include "vantor/show/ShowCommands.h"
#include "vantor/texture/TextureCommands.h"

namespace {

// The one table of a command that stands alone.
template <const CommandSpec* spec> std::span<const CommandSpec* const> Alone() {
    // The array is static because the returned span only points at it. Each spec given as template
    // argument has its own function and array, which lets a lone command fill the same field of
    // the table as a group's list function.
    static const CommandSpec* const kOne[] = {spec};
    return kOne;
}

constexpr ToolCommand kToolCommands[] = {
    {"texture", "texture SUBCOMMAND ...         run, watch, read and write texture scripts",
     RunTextureCommand, TextureCommandSpecs, 0},
    {"image", "image dump|convert ...         read TGA and JPEG, convert PNG too", RunImageCommand,
     ImageCommandSpecs, 1},
    {"scene", "scene dump|from-obj|render ... read, make and draw SVX scene files", RunSceneCommand,
     SceneCommandSpecs, 2},
    {"capture",
     "capture [--fps N] ... --video F.mp4  play the show offscreen: frames, sound, video",
     RunCaptureCommand, Alone<&kCaptureCommand>, 3},
    {"play", "play [--seek T] [--fps N] ...  the show in a window: seek, pause, step, reload",
     RunPlayCommand, Alone<&kPlayCommand>, 4},
    {"bench", "bench [all|textures|show|capture]  time the textures, the show, a capture",
     RunBenchCommand, BenchCommandSpecs, 6},
    {"completion", "completion bash                the bash completion script",
     RunCompletionCommand, Alone<&kCompletionCommand>, 7},
    {"manual", "manual vantor|brevanti         the manual pages, in roff", RunManualCommand,
     Alone<&kManualCommand>, 8},
    {"display", "display                        whether the show has a display here",
     RunDisplayCommand, Alone<&kDisplayCommand>, 5},
};

// Each line of `vantor --help` is one command's.
constexpr bool HelpLinesAreOnePerCommand() {
    // There are as many lines as commands, so one holder for each line from 0 to count - 1 also
    // rules out duplicates and numbers out of range.
    constexpr int count = int(std::size(kToolCommands));
    for (int line = 0; line < count; ++line) {
        int holders = 0;
        for (const ToolCommand& command : kToolCommands) {
            holders += command.helpLine == line ? 1 : 0;
        }
        if (holders != 1) {
            return false;
        }
    }
    return true;
}
// Giving two commands the number 5, or leaving a gap, stops the build here.
static_assert(HelpLinesAreOnePerCommand());

} // namespace

std::span<const ToolCommand> ToolCommands() {
    return kToolCommands;
}

std::span<const CommandSpec* const> AllCommandSpecs() {
    // Gathered at the first call and kept, so the spans handed out stay valid and later calls cost
    // nothing. Only pointers are copied: the specs themselves must live as long as the program
    // uses the list.
    static const std::vector<const CommandSpec*> kSpecs = [] {
        std::vector<const CommandSpec*> specs;
        for (const ToolCommand& command : kToolCommands) {
            const std::span<const CommandSpec* const> list = command.specs();
            specs.insert(specs.end(), list.begin(), list.end());
        }
        return specs;
    }();
    return kSpecs;
}

std::vector<std::string> SubcommandsOf(const std::string& group) {
    std::vector<const CommandSpec*> specs;
    for (const CommandSpec* spec : AllCommandSpecs()) {
        if (CommandGroup(*spec) == group) {
            specs.push_back(spec);
        }
    }
    return SubcommandNames(specs);
}

namespace {

// Makes one shell word of any text. Within single quotes the shell takes everything literally
// except the quote itself, which is written by closing, escaping and reopening: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The shell command that completes a file or directory name, or null when there is none. Words
// gives null too, since its list belongs to the option and PrintCommandCase writes that itself.
// The $cur in the text is the variable that PrintBashCompletion declares in the script.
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

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

// A case of the command-word completion: after the pattern, the words given.
void PrintWordsCase(std::FILE* out, const std::string& pattern, const std::string& words) {
    // The pattern goes out as it stands, so a caller quotes it where needed. The words are quoted
    // here, to reach compgen as a single argument that it splits itself.
    std::fprintf(out, "            %s) COMPREPLY=($(compgen -W %s -- \"$cur\")) ;;\n",
                 pattern.c_str(), Quoted(words).c_str());
}

// Which command the words so far name: two words where the group has
// subcommands, one where the command stands alone.
void PrintWhichCommand(std::FILE* out) {
    // Pairs are tried first. With "vantor completion ba" the pair "completion ba" matches none, so
    // the inner case looks at the first word alone and sets path to "completion". If that fails
    // too, path stays empty, which is what PrintCommandWords tests for.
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
}

// Before a command is named: the groups and help, each group's subcommands, and
// after "help GROUP" the group's subcommands.
void PrintCommandWords(std::FILE* out, const std::set<std::string>& groups,
                       const std::string& topWords) {
    // COMP_CWORD is the index of the word being completed, with vantor itself at 0, so 1 is the
    // group and 2 the subcommand.
    std::fprintf(out,
                 "    if [ -z \"$path\" ]; then\n"
                 "        if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                 "            COMPREPLY=($(compgen -W %s -- \"$cur\"))\n"
                 "        elif [ \"$COMP_CWORD\" -eq 2 ]; then\n"
                 "            case \"$first\" in\n",
                 Quoted(topWords).c_str());
    for (const std::string& group : groups) {
        std::vector<std::string> subcommands;
        for (const CommandSpec* spec : AllCommandSpecs()) {
            const char* space = std::strchr(spec->path, ' ');
            // Only paths of two words have something to offer after the group. A command that
            // stands alone adds nothing, and its group then gets no case.
            if (space != nullptr && CommandGroup(*spec) == group) {
                subcommands.push_back(space + 1);
            }
        }
        if (!subcommands.empty()) {
            PrintWordsCase(out, Quoted(group), Joined(subcommands));
        }
    }
    // Cuts the fixed words off the front of topWords, leaving the group names to offer after
    // "help". The text must match the start of topWords in PrintBashCompletion, with one more
    // space: change the two together, or the cut falls inside a word.
    PrintWordsCase(out, "help", topWords.substr(std::strlen("--help --version help ")));
    std::fputs("            esac\n"
               "        elif [ \"$COMP_CWORD\" -eq 3 ] && [ \"$first\" = help ]; then\n"
               "            case \"$second\" in\n",
               out);
    for (const std::string& group : groups) {
        const std::vector<std::string> subcommands = SubcommandsOf(group);
        if (!subcommands.empty()) {
            PrintWordsCase(out, Quoted(group), Joined(subcommands));
        }
    }
    // The return ends the script's function whenever no command was named, so the cases that
    // follow run only with path set.
    std::fputs("            esac\n        fi\n        return 0\n    fi\n", out);
}

// One command's case: what follows each option that takes a value, then its
// option words, or its operands' completion.
void PrintCommandCase(std::FILE* out, const CommandSpec& spec) {
    // The word before the cursor is looked at first. Each case printed for it returns, so an
    // option's value is never completed as an operand or as another option.
    std::fprintf(out, "    %s)\n        case \"$prev\" in\n", Quoted(spec.path).c_str());
    std::string optionWords = "--help";
    for (const OptionSpec& option : spec.options) {
        optionWords += std::string(" ") + option.name;
        // A flag takes no value, so the word after it is completed like any other and needs no
        // case.
        if (option.kind == OptionKind::Flag) {
            continue;
        }
        // Returning with COMPREPLY still empty offers nothing. This stays the action for an option
        // whose value has no completion, or which is marked Words but has no list.
        std::string action = "return 0";
        if (option.complete == Completion::Words && option.words != nullptr) {
            action =
                "COMPREPLY=($(compgen -W " + Quoted(option.words()) + " -- \"$cur\")); return 0";
        } else if (const char* compgen = CompgenFor(option.complete)) {
            action = std::string("COMPREPLY=($(") + compgen + ")); return 0";
        }
        std::fprintf(out, "        %s) %s ;;\n", Quoted(option.name).c_str(), action.c_str());
    }
    // Only the first operand's kind is consulted, and it serves for operands at every position.
    // Without a compgen command for it the else branch is left out, and a word that does not begin
    // with a dash gets no suggestions.
    const char* operandCompgen =
        spec.operands.empty() ? nullptr : CompgenFor(spec.operands[0].complete);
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

} // namespace

void PrintBashCompletion(std::FILE* out) {
    std::set<std::string> groups;
    std::string topWords = "--help --version help";
    for (const CommandSpec* spec : AllCommandSpecs()) {
        const std::string first = CommandGroup(*spec);
        // insert reports true only for a group not seen before, so a group with several
        // subcommands is named once, in table order. The set itself is sorted, which gives the
        // order of the cases in PrintCommandWords.
        if (groups.insert(first).second) {
            topWords += " " + first;
        }
    }
    // The ":-" forms give an empty string for words not typed yet. COMPREPLY is cleared so that a
    // path through the function that sets nothing offers nothing.
    std::fputs("# bash completion for vantor, made by 'vantor completion bash' from the tables of\n"
               "# its commands.\n"
               "_vantor() {\n"
               "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
               "    local first=\"${COMP_WORDS[1]:-}\" second=\"${COMP_WORDS[2]:-}\" path=\"\"\n"
               "    COMPREPLY=()\n",
               out);
    // The order matters to the script: this part sets path, the next returns if it is empty, and
    // the last picks the command's case by it.
    PrintWhichCommand(out);
    PrintCommandWords(out, groups, topWords);
    std::fputs("    case \"$path\" in\n", out);
    for (const CommandSpec* spec : AllCommandSpecs()) {
        PrintCommandCase(out, *spec);
    }
    // With "-o filenames" bash treats the results as file names, adding a slash to directories and
    // quoting special characters.
    std::fputs("    esac\n    return 0\n}\ncomplete -o filenames -F _vantor vantor\n", out);
}

namespace {
const OperandSpec kCompletionOperands[] = {{"bash", Completion::None}};
} // namespace

// The table lists this command as well, so the script completes "completion" itself. The empty
// braces are its options: it has none of its own, and only --help is offered.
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
    // Zero or more is the exit status of a command line already dealt with; a negative result
    // means the command should go on.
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
