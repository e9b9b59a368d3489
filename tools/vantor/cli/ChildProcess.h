#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// A program run beside vantor (ffmpeg), found on PATH. It runs in a process
// group of its own, so a Ctrl-C on the terminal reaches only vantor, which then
// ends its helpers in order: a helper stops when its input is closed.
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
    // False once the program no longer reads (it ended or failed).
    bool Write(const void* bytes, std::size_t size);
    void CloseInput();
    // What the program printed on standard output, up to limit bytes (the rest is
    // read and dropped, so the program never blocks on a full pipe).
    std::string ReadOutput(std::size_t limit);
    // The exit code; 128 + N when signal N ended it, -1 when it never started.
    int Wait();

    bool Running() const { return pid > 0; }

private:
    pid_t pid = -1;
    int input = -1;
    int output = -1;
};
