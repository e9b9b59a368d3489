#pragma once

#include <cstdio>
#include <string>

// The manual pages of the show, brevanti(6), and of the tool, vantor(1), in man's
// roff. The tool's page is made from the commands' tables (AllCommandSpecs), as its
// help and its bash completion are, so that all three always name the same commands
// and options: a section per command with its usage line, what it does, its options
// and the rest of its usage text.

// The pages there are, by name: "vantor", "brevanti".
const char* ManualPageNames();
// False when there is no page of that name.
bool PrintManualPage(const std::string& name, std::FILE* out);
