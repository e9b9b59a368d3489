/*
 * Calls ExitOnOutOfMemory before RunVantor, whose result becomes the exit code.
 */
#include "base/OutOfMemory.h"
#include "vantor/Vantor.h"

int main(int argc, char** argv) {
    ExitOnOutOfMemory("vantor");
    return RunVantor(argc, argv, Console{stdout, stderr});
}
