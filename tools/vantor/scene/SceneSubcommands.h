#pragma once

#include "vantor/cli/Console.h"

// The subcommands of `vantor scene`, each given the arguments from its own name on.
int RunSceneDump(int argc, char** argv, const Console& console);
int RunSceneFromObj(int argc, char** argv, const Console& console);
int RunSceneRender(int argc, char** argv, const Console& console);
