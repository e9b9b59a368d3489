#pragma once

#include <cstdio>

// A stream in front of another that remembers why writing to it first failed. Stdio
// keeps only an error flag, and whether a failed write is retried at the next flush
// (and says why again) depends on how it was written; this passes each piece on at
// once and keeps the system's reason.
class WatchedOutput {
public:
    explicit WatchedOutput(std::FILE* target);
    ~WatchedOutput(); // flushes into the target, which stays open
    WatchedOutput(const WatchedOutput&) = delete;
    WatchedOutput& operator=(const WatchedOutput&) = delete;

    // The stream to write to; the target itself when no stream could be made.
    std::FILE* Stream() const { return stream != nullptr ? stream : target; }
    // Flushes everything into the target: 0 when it all went out, else the errno of
    // the first failure (EIO when the system gave none).
    int Finish();

private:
    std::FILE* target;
    std::FILE* stream = nullptr;
    int failure = 0;
};
