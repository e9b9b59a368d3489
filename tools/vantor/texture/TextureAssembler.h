#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/IntTypes.h"

// The text of `vantor texture disasm` read back into a script, so that a script
// can be written and edited as words: disasm, edit, asm gives the same bytes for
// every line left alone.
//
//   length 16
//        4  RadialGradient -> layer 0, all channels, 256 x 256, gradient 0: #FFFFFF, 255: #000000,
//        scale 20
//       17  Blur -> layer 0, all channels, passes 100
//
// One operation per line, its operands in the order and with the labels of its
// row of the opcode table. The offsets in front and the `length` line are
// optional and not read: the bytes follow from the operations (a length line
// that disagrees is a warning). A Bitmap's bits follow its line as one row of
// `#` (1) and `.` (0) per row of pixels, as `disasm --bits` prints them. Blank
// lines are skipped, and so is a comment: from a `#` standing alone as a word
// (`# the glow`, `Blur -> ... passes 3  # softer`) to the end of its line. Names and
// labels may be written in any case, and spaces anywhere a space is.

constexpr char kBitSet = '#';
constexpr char kBitClear = '.';

struct AsmProblem {
    int line = 0;   // from 1
    int column = 0; // from 1; 0 when the problem is the line as a whole
    std::string message;
};

struct Assembly {
    std::vector<u8> script; // the length word, then the operations
    std::vector<int> lines; // the line of each operation, in order
    std::vector<AsmProblem> warnings;
};

// Reads the whole text; false with the first problem otherwise. Every limit the
// interpreter checks is checked, those that depend on the layers' sizes too, so
// what assembles renders (unless its work passes the budget).
bool AssembleScript(std::string_view text, Assembly& assembly, AsmProblem& error);
