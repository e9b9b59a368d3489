#pragma once

#include <cstdio>
#include <span>

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// Every command's table, in the order `vantor help COMMAND` and the completion
// script find them: the groups' own lists and the commands that stand alone
// (CommandSpecs.cpp).
std::span<const CommandSpec* const> AllCommandSpecs();

// The bash completion script for every command in AllCommandSpecs.
void PrintBashCompletion(std::FILE* out);

// vantor completion bash
extern const CommandSpec kCompletionCommand;
int RunCompletionCommand(int argc, char** argv, const Console& console);
