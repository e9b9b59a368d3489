#pragma once

#include <span>

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// vantor image dump|convert ...: argv[0] is "image".
int RunImageCommand(int argc, char** argv, const Console& console);
// The subcommands' tables, in the order their usage lists them.
std::span<const CommandSpec* const> ImageCommandSpecs();
extern const CommandSpec kImageDumpCommand;
extern const CommandSpec kImageConvertCommand;

// The two halves of `vantor image`, each given the arguments after its own name.
int RunImageDump(int argc, char** argv, const Console& console);
int RunImageConvert(int argc, char** argv, const Console& console);
