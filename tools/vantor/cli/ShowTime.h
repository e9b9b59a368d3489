#pragma once

#include <string>
#include <vector>

#include "Decimal.h"

// A moment of the show as the maker writes it on a command line (--seek, --at,
// --from, --to): seconds ("150", "27.35", ".5"), M:SS ("2:30", "1:05.5") or H:MM:SS
// ("0:02:30.25"), each with at most six decimals, at most 100000 s in all. Minutes
// and seconds after a colon are two digits below 60.
bool ParseShowTime(const std::string& text, Decimal& value);
// Times separated by commas; false when one is malformed or none is given.
bool ParseShowTimeList(const std::string& text, std::vector<Decimal>& values);

// The forms, for messages: "a time such as 150, 27.35 or 2:30.5".
inline constexpr const char* kShowTimeForms = "a time such as 150, 27.35 or 2:30.5";
