#pragma once

// Makes a failed allocation end the process with a message and exit code 1, instead
// of std::bad_alloc reaching std::terminate (an abort, exit code 134) from wherever
// it was thrown. The readers bound what their input can make them allocate; this is
// for what is left, a machine or a limit with less memory than a bounded input needs.
//
// On the first failed operator new the handler frees a small reserve, so that the
// report has room to work, then calls report when one is given (the show shows its
// message box there) or writes "PROGRAM: out of memory" on standard error, flushes
// the standard streams and ends the process without running destructors, since it
// may have been called from the middle of any operation.
using OutOfMemoryReport = void (*)();
void ExitOnOutOfMemory(const char* program, OutOfMemoryReport report = nullptr);
