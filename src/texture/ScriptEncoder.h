#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "texture/OpcodeTable.h"

// Operations to script bytes and back, from the operand layouts of the opcode
// table: the inverse of DecodeOperation, so that scripts can be built from
// descriptions (the tests' random scripts, the fuzzer's mutations) without
// spelling out the bytes of any opcode.

// Appends the bytes of op: its opcode, its target byte and its operands in the
// order of its row (offset and length are not read). Accepts only what decodes
// back into the same operation and passes the table's limits, the row's own
// check included, except those that depend on the layers; refuses anything else
// (a size that is not a power of two from 1 to 512, a count outside 1..16, a
// colour with bits above 23, fewer bits than width x height / 8, a value outside
// its limits), leaving script as it was and saying why in error when given.
bool EncodeOperation(const DecodedOperation& op, std::vector<u8>& script,
                     ScriptError* error = nullptr);

// A whole script: the length word, then the operations back to back.
bool EncodeScript(std::span<const DecodedOperation> operations, std::vector<u8>& script,
                  ScriptError* error = nullptr);

// The operations of a script of size bytes, from the first on, as far as they
// decode (without the layer sizes): up to the first operation that does not, or
// to the end the length word gives, or to size, whichever comes first. The bits
// of a Bitmap point into script.
std::vector<DecodedOperation> DecodeScript(const u8* script, std::size_t size);
