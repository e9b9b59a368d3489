/*
 * Arranges the program's exit on out of memory, then runs RunVantor.
 */
#include "base/OutOfMemory.h"
#include "vantor/commands/Vantor.h"

int main(int argc, char** argv) {
    ExitOnOutOfMemory("vantor");
    return RunVantor(argc, argv, Console{stdout, stderr});
}
