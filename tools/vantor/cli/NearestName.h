#pragma once

#include <span>
#include <string>

// The name a mistyped word most likely meant, for "did you mean ...?" after an
// unknown option, subcommand, stored script or operation: the closest of names by
// edits (a letter added, dropped, changed or two swapped, in any case), or the one
// name the word begins, when that is close enough to be a guess worth offering.
// Empty when none is.
std::string NearestName(const std::string& given, std::span<const std::string> names);

// " (did you mean NAME?)" for the nearest name, or empty: to end a reason with.
std::string DidYouMean(const std::string& given, std::span<const std::string> names);
