#pragma once

#include "vantor/cli/Console.h"

// The two halves of `vantor image`, each given the arguments after its own name.
int RunImageDump(int argc, char** argv, const Console& console);
int RunImageConvert(int argc, char** argv, const Console& console);
