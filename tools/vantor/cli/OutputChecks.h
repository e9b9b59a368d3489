#pragma once

#include <string>

#include "Console.h"

// Every command that writes a file refuses to write over one of its own inputs
// (the same file by device and inode, whatever the paths say), before it reads
// or writes anything: exit 1 with the reason. The writers themselves keep the old
// file whole on any other failure (atomic_file/AtomicFile.h).
bool RefusesToOverwriteInput(const Console& console, const char* command, const std::string& in,
                             const std::string& out);
// The same check for commands that report through a failure of their own: the
// reason, or empty when out is not in.
std::string OwnInputProblem(const std::string& in, const std::string& out);

// Whether the console's standard output is a terminal (asked of the real stream
// behind it). Pictures and script bytes are never written to one.
bool OutputIsTerminal(const Console& console);
// For a command's -o OUT: the reason to refuse "-" on a terminal, or empty.
std::string TerminalOutputProblem(const Console& console, const std::string& out);
