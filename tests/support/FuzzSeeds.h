#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"

// The readers' test inputs are the fuzzers' seeds. When the test program runs
// with BREVANTI_SEED_DIR set (the build target brevanti_fuzz_seeds, which
// scripts/fuzz.sh builds), each input given here is kept as DIR/READER/NAME;
// an ordinary test run keeps nothing.
void KeepSeed(const std::string& reader, const std::string& name, const std::vector<u8>& bytes);
