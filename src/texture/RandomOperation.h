#pragma once

#include "texture/OpcodeTable.h"
#include "texture/SplitMix.h"

// Random operations within the limits of the opcode table, for synthetic scripts:
// the tests' random scripts and the fuzzer's new operations. Only the table is
// read, so a new row is drawn like the others. The limits that depend on the
// layers (a Pixelate block larger than its layer, a BumpEnvironment source with no
// size yet) are the caller's to keep.

// One of the six layers; all three channels three times in five, otherwise any
// mask of them.
u8 DrawTargetByte(SplitMix& random);

// Draws operand `field` of op's row again. Sizes are powers of two on each side up
// to largestSide, at least 8 across in a row that reads bits (whose bits are drawn
// with the size). Plain bytes land on their minimum or maximum one time in five.
// Bits point into a fixed pool of pseudo-random bytes with room for any size.
void DrawOperand(DecodedOperation& op, int field, SplitMix& random, int largestSide = 512);

// Every operand of op's row, drawn again until the row's own check passes (at most
// a few dozen times); false if it never did.
bool DrawOperands(DecodedOperation& op, SplitMix& random, int largestSide = 512);

// Any opcode with a random target byte and operands.
DecodedOperation DrawOperation(SplitMix& random, int largestSide = 512);
