#pragma once

#include <cstdio>

#include "Console.h"

// vantor scene dump FILE: 0 when the file loaded, 1 when it did not (the JSON is
// printed either way).
int RunSceneDump(const char* path, const Console& console);
// vantor scene from-obj IN OUT [OPTIONS] (arguments after "from-obj"): 0 when
// written, 1 when the OBJ could not be read or converted or OUT not written, 2
// for usage errors.
int RunSceneFromObj(int argc, char** argv, const Console& console);
void PrintFromObjOptions(FILE* out);
