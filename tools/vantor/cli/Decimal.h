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

// The fields between separators, empty ones kept: "1,,2" gives "1", "" and "2",
// and "" gives one empty field.
std::vector<std::string> SplitAt(const std::string& text, char separator);
// Times separated by commas, each read by parse; values is left as it was unless
// every one is well formed.
bool ParseTimeList(const std::string& text, bool (*parse)(const std::string&, Decimal&),
                   std::vector<Decimal>& values);
