#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// Every command's table, in the order `vantor help COMMAND` and the completion
// script find them: the groups' own lists and the commands that stand alone
// (CommandSpecs.cpp).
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
