#include "vantor/Vantor.h"

int main(int argc, char** argv) {
    return RunVantor(argc, argv, Console{stdout, stderr});
}
