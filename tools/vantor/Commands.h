#pragma once

#include "Console.h"

// The subcommands of vantor. Each takes the arguments after its own name
// (argv[0] is the subcommand's name) and returns the process exit code.
int RunTextureCommand(int argc, char** argv, const Console& console);
int RunImageCommand(int argc, char** argv, const Console& console);
int RunSceneCommand(int argc, char** argv, const Console& console);
int RunBenchCommand(int argc, char** argv, const Console& console);
int RunCaptureCommand(int argc, char** argv, const Console& console);
