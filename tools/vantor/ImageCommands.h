#pragma once

// The two halves of `vantor image`, each given the arguments after its own name.
int RunImageDump(int argc, char** argv);
int RunImageConvert(int argc, char** argv);
