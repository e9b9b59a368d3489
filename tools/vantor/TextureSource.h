#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"

// Where vantor texture takes a script from: a stored script by name, a file of
// script bytes (length word included) or hex digits on the command line.
struct ScriptSource {
    enum Kind { None, Stored, File, Hex };
    Kind kind = None;
    std::string value;
};

// Fills bytes with the whole script (at least its 4-byte length word); on failure
// problem says what is wrong, in one line.
bool LoadScript(const ScriptSource& source, std::vector<u8>& bytes, std::string& problem);

// Parses hex byte pairs, with spaces, commas and 0x prefixes allowed between them.
bool ParseHexBytes(const std::string& text, std::vector<u8>& bytes, std::string& problem);
