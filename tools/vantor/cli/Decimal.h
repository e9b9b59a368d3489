#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"

// A time given on the command line, kept exact as units / scale (scale a power of
// ten), so that 27.35 s at 60 fps is frame 1641 exactly, with no rounding of
// binary fractions in the way.
struct Decimal {
    i64 units = 0;
    i64 scale = 1;
    bool infinite = false;

    static Decimal Infinite() { return Decimal{0, 1, true}; }
};

// Seconds such as "70", "27.35" or ".5": at most six decimals, at most 100000 s.
bool ParseDecimal(const std::string& text, Decimal& value);
// Times separated by commas; false when one is malformed or none is given.
bool ParseDecimalList(const std::string& text, std::vector<Decimal>& values);
