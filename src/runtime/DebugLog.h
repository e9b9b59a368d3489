#pragma once

// A text file of formatted lines, "debug.log.txt" in the working directory,
// shared by the whole process. The show does not open it.
class DebugLog {
public:
    // 0 when the file is open, -1 when it could not be opened.
    static int Open();
    // One message of at most 499 characters, written as formatted and flushed.
    // Nothing happens while the file is not open.
    static void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Close();
};
