#pragma once

#include <span>

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// vantor bench [all|textures|show|capture] ...: argv[0] is "bench".
int RunBenchCommand(int argc, char** argv, const Console& console);
// The subcommands' tables, in the order their usage lists them.
std::span<const CommandSpec* const> BenchCommandSpecs();
