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
//   prints the usage and exits 0; any wrong argument prints the reason and the
//   usage on standard error and exits 2.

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

// The usage of one command: its line, its summary and its options.
void PrintUsage(const CommandSpec& spec, std::FILE* out);

// Parses, and answers --help and wrong arguments itself. Returns -1 when the
// command should run, otherwise the exit code to return at once (0 after the
// usage was asked for, 2 after a wrong argument).
int ReadCommandLine(const CommandSpec& spec, int argc, char** argv, const Console& console,
                    Arguments* arguments);

// Reports a wrong argument found after parsing (a value out of range, options that
// exclude each other): "vantor PATH: problem", the usage, exit code 2.
int WrongArgument(const CommandSpec& spec, const Console& console, const std::string& problem);

// Every command's table, for `vantor help` and the completion script
// (CommandSpecs.cpp lists them).
std::span<const CommandSpec* const> AllCommandSpecs();

// The bash completion script for every command in AllCommandSpecs.
void PrintBashCompletion(std::FILE* out);
