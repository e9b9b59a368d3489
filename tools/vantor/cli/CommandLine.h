#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "Console.h"

// The command lines of vantor, declared as tables: each command (or subcommand)
// names its options and operands once, and the parser, the usage text, `vantor
// help` and the bash completion are all made from that one declaration.
//
// Habits every command shares:
//   --opt VALUE and --opt=VALUE; `--` ends the options; an option given twice is
//   refused unless it is one that repeats; --help or -h anywhere before `--`
//   prints the usage and exits 0; any wrong argument prints the reason (with the
//   name it most likely meant, when one is close), the usage line and where the
//   whole usage is, on standard error, and exits 2.

// What the shell should offer for an option's value or an operand.
enum class Completion {
    None,      // free text (a number, a time)
    File,      // a file name
    Directory, // a folder name
    Words,     // one of the words of `words`
};

// What an option takes, which the parser, the readers below, the usage, the
// manual and the completion all go by.
enum class OptionKind {
    Flag,        // no value
    Text,        // any value: a file, a folder, a time, a list
    WholeNumber, // a whole number from low to high
    Word,        // one of the words of `words`
};

// One row of a command's options. Rows are made by the makers below, so that the
// kind, the value's placeholder and the completion agree.
struct OptionSpec {
    const char* name;  // "--fps", "-o"
    const char* value; // the value's placeholder ("N", "FILE"), or null for a flag
    const char* help;  // one line; "%r" in it stands for the bounds, "LOW to HIGH"
    Completion complete = Completion::None;
    std::string (*words)() = nullptr; // space-separated, for OptionKind::Word
    bool repeats = false;             // may be given more than once (each value kept)
    OptionKind kind = OptionKind::Text;
    long low = 0; // the bounds of a WholeNumber
    long high = 0;
};

constexpr OptionSpec FlagOption(const char* name, const char* help) {
    return {name, nullptr, help, Completion::None, nullptr, false, OptionKind::Flag};
}
constexpr OptionSpec TextOption(const char* name, const char* value, const char* help,
                                Completion complete = Completion::None) {
    return {name, value, help, complete, nullptr, false, OptionKind::Text};
}
// A text option that may be given more than once.
constexpr OptionSpec RepeatedOption(const char* name, const char* value, const char* help) {
    return {name, value, help, Completion::None, nullptr, true, OptionKind::Text};
}
constexpr OptionSpec NumberOption(const char* name, const char* value, long low, long high,
                                  const char* help) {
    return {name, value, help, Completion::None, nullptr, false, OptionKind::WholeNumber,
            low,  high};
}
constexpr OptionSpec WordOption(const char* name, const char* value, const char* help,
                                std::string (*words)()) {
    return {name, value, help, Completion::Words, words, false, OptionKind::Word};
}

// The row of table named `name`, found while compiling: a name the table does not
// hold stops the build, so every lookup names an option the command offers.
template <std::size_t N>
consteval const OptionSpec& OptionNamed(const OptionSpec (&table)[N], const char* name) {
    for (const OptionSpec& option : table) {
        const char* a = option.name;
        const char* b = name;
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b) {
            return option;
        }
    }
    throw "the option is not in the command's table";
}

// The option's help line, its bounds written in.
std::string OptionHelp(const OptionSpec& option);

struct OperandSpec {
    const char* name; // "FILE.svx"
    Completion complete = Completion::File;
    bool optional = false;
};

struct CommandSpec {
    const char* path;     // "texture render": the words after `vantor`
    const char* synopsis; // the options' shape after the path, for the usage line
    const char* summary;  // one line on what it does
    std::span<const OptionSpec> options;
    std::span<const OperandSpec> operands;
    const char* details = nullptr; // more lines after the option list, or null
};

enum class ParseOutcome {
    Run,   // the arguments are good
    Help,  // --help was asked for
    Wrong, // problem says why
};

class Arguments;

// argv[0] .. argv[argc - 1] are the arguments after the command's path.
ParseOutcome ParseCommandLine(const CommandSpec& spec, int argc, char** argv, Arguments* arguments,
                              std::string* problem);

class Arguments {
public:
    // Options are asked for by their rows (see OptionNamed), never by bare names.
    bool Has(const OptionSpec& option) const;
    // The option's value (the last one given), or fallback when it is absent.
    std::string Value(const OptionSpec& option, const std::string& fallback = {}) const;
    // Every value of a repeating option, in the order given.
    std::vector<std::string> Values(const OptionSpec& option) const;
    const std::vector<std::string>& Operands() const { return operands; }

private:
    friend ParseOutcome ParseCommandLine(const CommandSpec&, int, char**, Arguments*, std::string*);
    struct Given {
        std::string option;
        std::string value;
    };
    std::vector<Given> given;
    std::vector<std::string> operands;
};

// A WholeNumber option's value within its row's bounds: true when it is one
// (value set) or the option is absent (value untouched); false otherwise.
bool ReadWholeNumber(const Arguments& arguments, const OptionSpec& option, long* value);
// "from LOW to HIGH", for the reasons a command gives.
std::string BoundsOf(const OptionSpec& option);

// A Word option's value: true when it is one of the row's words (word set) or
// the option is absent (word untouched); otherwise false, with the problem
// ("--gl wants driver or es2, not 'x'").
bool ReadWord(const Arguments& arguments, const OptionSpec& option, std::string* word,
              std::string* problem);

// The usage of one command: its line, its summary and its options.
void PrintUsage(const CommandSpec& spec, std::FILE* out);
// Only its first line: "usage: vantor PATH SYNOPSIS".
void PrintUsageLine(const CommandSpec& spec, std::FILE* out);

// What every wrong argument prints, at any level of the tool:
//   vantor PATH: problem
//   usageLine
//   try 'vantor help PATH'
// (PATH empty for the tool itself). A quoted value longer than 512 bytes is cut
// to its first 64 and its length (CutLongValues): a pasted file or a runaway
// list would otherwise fill the terminal.
std::string CutLongValues(const std::string& problem);
void PrintWrongArgument(const std::string& path, const std::string& problem,
                        const std::string& usageLine, std::FILE* err);

// Parses, and answers --help and wrong arguments itself. Returns -1 when the
// command should run, otherwise the exit code to return at once (0 after the
// usage was asked for, 2 after a wrong argument).
int ReadCommandLine(const CommandSpec& spec, int argc, char** argv, const Console& console,
                    Arguments* arguments);

// Reports a wrong argument found after parsing (a value out of range, options that
// exclude each other) as PrintWrongArgument does; returns exit code 2.
int WrongArgument(const CommandSpec& spec, const Console& console, const std::string& problem);

// The first word of a command's path, which names its group: "texture" for
// "texture render", "capture" for "capture".
std::string CommandGroup(const CommandSpec& spec);

// The usage of every command among specs whose group is group ("texture"); false
// when there is none.
bool PrintGroupUsage(const std::string& group, std::span<const CommandSpec* const> specs,
                     std::FILE* out);

// The subcommands among specs (a group's tables), in their order: "dump", "convert".
std::vector<std::string> SubcommandNames(std::span<const CommandSpec* const> specs);
// A wrong argument at a group's level: the reason, the group's usage in one line
// ("usage: vantor image dump|convert ...") and where to read more; returns 2.
int WrongGroupArgument(const std::string& group, std::span<const CommandSpec* const> specs,
                       const std::string& problem, const Console& console);
// The reasons for it: "unknown subcommand 'rendr' (did you mean render?)", and
// "say which: dump, convert" when none is named.
std::string UnknownSubcommand(std::span<const CommandSpec* const> specs, const std::string& given);
std::string SayWhichSubcommand(std::span<const CommandSpec* const> specs);

// A subcommand of a group: its table (whose path's last word names it) and what
// runs it (given the arguments from its own name on).
struct Subcommand {
    const CommandSpec* spec;
    int (*run)(int argc, char** argv, const Console& console);
};
// The tables of a group's subcommands, in their order.
template <std::size_t N>
constexpr std::array<const CommandSpec*, N> SpecsOf(const Subcommand (&subcommands)[N]) {
    std::array<const CommandSpec*, N> specs{};
    for (std::size_t i = 0; i < N; ++i) {
        specs[i] = subcommands[i].spec;
    }
    return specs;
}
// vantor GROUP ...: argv[0] is the group. --help or -h prints the group's usage;
// a subcommand's name runs it; anything else, or nothing, is a wrong argument.
int RunGroup(const std::string& group, std::span<const Subcommand> subcommands, int argc,
             char** argv, const Console& console);
