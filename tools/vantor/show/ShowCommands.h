#pragma once

#include "vantor/cli/CommandLine.h"
#include "vantor/cli/Console.h"

// vantor play ... and vantor display: argv[0] is the command's name.
int RunPlayCommand(int argc, char** argv, const Console& console);
int RunDisplayCommand(int argc, char** argv, const Console& console);
extern const CommandSpec kPlayCommand;
extern const CommandSpec kDisplayCommand;
