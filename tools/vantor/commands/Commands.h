#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// A command as `vantor` names it: its line in `vantor --help`, what runs it (given
// the arguments from its name on) and its tables (a group's several, a lone
// command's one).
struct ToolCommand {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv, const Console& console);
    std::span<const CommandSpec* const> (*specs)();
    int helpLine; // where `vantor --help` lists it, from 0
};

// Every command of the tool, once, in the order of the manual and the completion
// script (CommandSpecs.cpp).
std::span<const ToolCommand> ToolCommands();

// Every command's table, in the order `vantor help COMMAND` and the completion
// script find them: ToolCommands' tables one after another.
std::span<const CommandSpec* const> AllCommandSpecs();

// The subcommands of a group among them, in their order; empty for a command that
// stands alone or a word that names none.
std::vector<std::string> SubcommandsOf(const std::string& group);

// The bash completion script for every command in AllCommandSpecs.
void PrintBashCompletion(std::FILE* out);

// vantor completion bash
extern const CommandSpec kCompletionCommand;
int RunCompletionCommand(int argc, char** argv, const Console& console);

// vantor manual vantor|brevanti (ManualPages.cpp)
extern const CommandSpec kManualCommand;
int RunManualCommand(int argc, char** argv, const Console& console);
