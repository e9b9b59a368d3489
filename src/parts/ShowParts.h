#pragma once

#include "runtime/DemoPart.h"

// The show's four parts in the order they play: 1 the title sequence, 2 the DNA
// scene, 3 the logo over the tunnel, 4 the cube scene with the greetings.
DemoPart* MakeShowPart(int number);
