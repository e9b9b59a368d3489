#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// A program run beside vantor (ffmpeg), found on PATH. It runs in a process
// group of its own, so a Ctrl-C on the terminal reaches only vantor, which then
// ends its helpers in order: a helper stops when its input is closed, and one
// that does not (stopped, or not reading) is killed after a short wait. A helper
// is killed when the process that started it dies, whatever way it dies.
class ChildProcess {
public:
    enum class Input {
        Pipe, // written with Write, ended with CloseInput
        Null,
    };
    enum class Output {
        Inherit, // the caller's standard output
        Capture, // read back with ReadOutput
    };

    ChildProcess() = default;
    // Closes the input and waits for the program, if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the program cannot be started; notFound tells a program that is
    // not installed from one that failed otherwise.
    bool Start(const std::vector<std::string>& arguments, Input input, Output output,
               std::string* problem, bool* notFound = nullptr);
    // False once the program no longer reads (it ended or failed), or when
    // stopped() says to stop: the bytes are then still written if the program
    // takes them within a moment, and left unwritten if it does not.
    bool Write(const void* bytes, std::size_t size, bool (*stopped)() = nullptr);
    void CloseInput();
    // What the program printed on standard output, up to limit bytes (the rest is
    // read and dropped, so the program never blocks on a full pipe). Gives up, as
    // Write does, when stopped() says so.
    std::string ReadOutput(std::size_t limit, bool (*stopped)() = nullptr);
    // The exit code; 128 + N when signal N ended it, -1 when it never started.
    int Wait();
    // Waits as Wait does, but ends the program as Stop does once stopped() says so.
    int Wait(bool (*stopped)(), int graceMs);
    // Ends the program now: its input closed, SIGTERM to its group, and SIGKILL
    // after graceMs when it has not ended by then. The exit code as Wait gives it.
    int Stop(int graceMs);
    // The peak resident memory of the program and what it waited for, in bytes,
    // once Wait or Stop has reaped it; 0 before.
    double PeakBytes() const { return peakBytes; }

    bool Running() const { return pid > 0; }

private:
    // One wait4 with options (0 or WNOHANG): true once the program is reaped, code
    // its exit code, or once it cannot be waited for, code -1; false while it
    // runs on, or when a signal cut the wait short.
    bool Reap(int options, int& code);

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    double peakBytes = 0;
};
