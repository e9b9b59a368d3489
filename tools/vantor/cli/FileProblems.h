#pragma once

#include <string>

// Why path cannot be read, for "cannot read 'PATH': REASON": the system's words for a
// path that does not exist or may not be read ("No such file or directory"), or what
// it is when it is no regular file ("it is a FIFO, not a regular file"), which the
// readers refuse as if it were missing; empty for a regular file that opens.
std::string ReadProblem(const std::string& path);
