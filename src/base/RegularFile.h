#pragma once

#include <cstdio>

// Data files and tool inputs are opened only when they are regular files. A FIFO
// would block the open (and every read) until some writer came, a device can be
// endless, and a directory reads as an empty file on some systems and fails on
// others; all of them are treated as missing.

// Opens path for binary reading when it names a regular file (symbolic links are
// followed). Anything else is refused without blocking: the check is made before
// opening, and again on the opened descriptor, which is opened non-blocking so that
// a FIFO put in place between the two cannot hold the caller. On failure returns
// null and, when problem is given, sets it to a short English reason that reads
// after the path ("does not exist", "is a FIFO, not a regular file", ...).
std::FILE* OpenRegularFile(const char* path, const char** problem = nullptr);

// What a file of this mode is when it is not a regular file, in words that read after
// its path ("is a FIFO, not a regular file"); null for a regular file.
const char* NotRegularFileProblem(unsigned mode);

// The reason OpenRegularFile would give for path, or null when path is a regular
// file that can be opened. For messages after a reader has failed.
const char* RegularFileProblem(const char* path);
