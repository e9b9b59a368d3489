#pragma once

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

struct OptionSpec {
    const char* name;  // "--fps", "-o"
    const char* value; // the value's placeholder ("N", "FILE"), or null for a flag
    const char* help;  // one line
    Completion complete = Completion::None;
    std::string (*words)() = nullptr; // space-separated, for Completion::Words
    bool repeats = false;             // may be given more than once (each value kept)
};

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
    bool Has(const char* option) const;
    // The option's value (the last one given), or fallback when it is absent.
    std::string Value(const char* option, const std::string& fallback = {}) const;
    // Every value of a repeating option, in the order given.
    std::vector<std::string> Values(const char* option) const;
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

// An option's value as a whole number from low to high: true when it is one
// (value set) or the option is absent (value untouched); false otherwise.
bool ReadWholeNumber(const Arguments& arguments, const char* name, long low, long high,
                     long* value);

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

// A subcommand of a group by its name, and what runs it (given the arguments from
// its own name on).
struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv, const Console& console);
};
// vantor GROUP ...: argv[0] is the group. --help or -h prints the group's usage;
// a subcommand's name runs it; anything else, or nothing, is a wrong argument.
int RunGroup(const std::string& group, std::span<const CommandSpec* const> specs,
             std::span<const Subcommand> subcommands, int argc, char** argv,
             const Console& console);
