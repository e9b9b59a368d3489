#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In the forked child, before exec: only calls that are safe after a fork.
[[noreturn]] void BecomeProgram(char** argv, int in, int out, int report, pid_t parent) {
    setpgid(0, 0);
    // Killed with the process that started it: nothing would read or reap it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(127);
    }
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = in < 0 ? open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
    if ((in >= 0 ? dup2(in, STDIN_FILENO) : dup2(null, STDIN_FILENO)) < 0 ||
        (out >= 0 && dup2(out, STDOUT_FILENO) < 0)) {
        const int error = errno;
        (void)!write(report, &error, sizeof error);
        _exit(127);
    }
    execvp(argv[0], argv);
    const int error = errno;
    (void)!write(report, &error, sizeof error);
    _exit(127);
}

} // namespace

ChildProcess::~ChildProcess() {
    CloseInput();
    if (pid > 0) {
        Wait();
    }
    CloseFd(output);
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, Input inputMode,
                         Output outputMode, std::string* problem, bool* notFound) {
    if (notFound != nullptr) {
        *notFound = false;
    }
    // Close-on-exec everywhere: a helper must not hold the write end of another
    // helper's input, or that one would never see its input end. The report pipe
    // carries exec's errno back; it closes unread when exec succeeds.
    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    int report[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int* fd : {&inPipe[0], &inPipe[1], &outPipe[0], &outPipe[1], &report[0], &report[1]}) {
            CloseFd(*fd);
        }
    };
    if ((inputMode == Input::Pipe && pipe2(inPipe, O_CLOEXEC) != 0) ||
        (outputMode == Output::Capture && pipe2(outPipe, O_CLOEXEC) != 0) ||
        pipe2(report, O_CLOEXEC) != 0) {
        *problem = std::strerror(errno);
        closeAll();
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        BecomeProgram(argv.data(), inPipe[0], outPipe[1], report[1], parent);
    }
    if (child < 0) {
        *problem = std::strerror(errno);
        closeAll();
        return false;
    }
    // Set here too, so that a signal to the group right after Start finds it.
    setpgid(child, child);
    CloseFd(inPipe[0]);
    CloseFd(outPipe[1]);
    CloseFd(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    CloseFd(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        CloseFd(inPipe[1]);
        CloseFd(outPipe[0]);
        *problem = std::strerror(error);
        if (notFound != nullptr) {
            *notFound = error == ENOENT;
        }
        return false;
    }
    pid = child;
    if (inPipe[1] >= 0) {
        fcntl(inPipe[1], F_SETFL, fcntl(inPipe[1], F_GETFL) | O_NONBLOCK);
    }
    input = inPipe[1];
    output = outPipe[0];
    return true;
}

bool ChildProcess::Write(const void* bytes, std::size_t size, bool (*stopped)()) {
    // The pipe does not block: a program that stops reading holds this writer
    // only as long as stopped() lets it, whenever the signal came. Once stopped,
    // the bytes still go in while the program takes them (for a short while), so
    // that a program that reads sees no half-written frame.
    constexpr auto kFinishing = std::chrono::milliseconds(200);
    const char* at = static_cast<const char*>(bytes);
    bool stopping = false;
    std::chrono::steady_clock::time_point deadline;
    while (size > 0 && input >= 0) {
        if (!stopping && stopped != nullptr && stopped()) {
            stopping = true;
            deadline = std::chrono::steady_clock::now() + kFinishing;
        }
        const ssize_t written = write(input, at, size);
        if (written < 0) {
            if (errno != EAGAIN && errno != EINTR) {
                return false; // EPIPE: the program ended
            }
            if (stopping && std::chrono::steady_clock::now() >= deadline) {
                return false; // it takes nothing: given up
            }
            pollfd wait = {input, POLLOUT, 0};
            poll(&wait, 1, stopping ? 20 : 100);
            continue;
        }
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return size == 0 && !stopping;
}

void ChildProcess::CloseInput() {
    CloseFd(input);
}

std::string ChildProcess::ReadOutput(std::size_t limit, bool (*stopped)()) {
    std::string text;
    char buffer[4096];
    while (output >= 0) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR && (stopped == nullptr || !stopped())) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        const std::size_t room = limit - std::min(limit, text.size());
        text.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
    CloseFd(output);
    return text;
}

bool ChildProcess::Reap(int options, int& code) {
    int status = 0;
    rusage usage{};
    const pid_t done = wait4(pid, &status, options, &usage);
    if (done == pid) {
        pid = -1;
        peakBytes = double(usage.ru_maxrss) * 1024.0;
        code = ExitCode(status);
        return true;
    }
    if (done < 0 && errno != EINTR) {
        pid = -1;
        code = -1;
        return true;
    }
    return false;
}

int ChildProcess::Wait() {
    if (pid <= 0) {
        return -1;
    }
    int code = -1;
    while (!Reap(0, code)) {
    }
    return code;
}

int ChildProcess::Wait(bool (*stopped)(), int graceMs) {
    while (pid > 0 && !stopped()) {
        if (int code = -1; Reap(WNOHANG, code)) {
            return code;
        }
        poll(nullptr, 0, 20);
    }
    return Stop(graceMs);
}

int ChildProcess::Stop(int graceMs) {
    if (pid <= 0) {
        CloseInput();
        CloseFd(output);
        return -1;
    }
    // The whole group: a helper's own children go with it. SIGCONT wakes a
    // stopped one so that it can take the SIGTERM. Told before its input ends,
    // it ends quietly rather than as if its input had been cut short.
    kill(-pid, SIGTERM);
    kill(-pid, SIGCONT);
    CloseInput();
    CloseFd(output);
    for (int waited = 0; waited < graceMs; waited += 10) {
        if (int code = -1; Reap(WNOHANG, code)) {
            return code;
        }
        poll(nullptr, 0, 10);
    }
    kill(-pid, SIGKILL);
    return Wait();
}
