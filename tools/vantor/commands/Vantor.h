#pragma once

#include "vantor/cli/Console.h"

// The whole command line of vantor (argv[0] is the program's name): the
// subcommand named by argv[1], its usage, --help and --version. Returns the
// process exit code.
int RunVantor(int argc, char** argv, const Console& console);
