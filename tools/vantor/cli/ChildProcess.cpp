#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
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
    // helper's input, or that one would never see its input end.
    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    if ((inputMode == Input::Pipe && pipe2(inPipe, O_CLOEXEC) != 0) ||
        (outputMode == Output::Capture && pipe2(outPipe, O_CLOEXEC) != 0)) {
        *problem = std::strerror(errno);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]}) {
            CloseFd(fd);
        }
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputMode == Input::Pipe) {
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (outputMode == Output::Capture) {
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&defaults, signal);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    CloseFd(inPipe[0]);
    CloseFd(outPipe[1]);
    if (error != 0) {
        pid = -1;
        CloseFd(inPipe[1]);
        CloseFd(outPipe[0]);
        *problem = std::strerror(error);
        if (notFound != nullptr) {
            *notFound = error == ENOENT;
        }
        return false;
    }
    input = inPipe[1];
    output = outPipe[0];
    return true;
}

bool ChildProcess::Write(const void* bytes, std::size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0 && input >= 0) {
        const ssize_t written = write(input, at, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false; // EPIPE: the program ended
        }
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return size == 0;
}

void ChildProcess::CloseInput() {
    CloseFd(input);
}

std::string ChildProcess::ReadOutput(std::size_t limit) {
    std::string text;
    char buffer[4096];
    while (output >= 0) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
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

int ChildProcess::Wait() {
    if (pid <= 0) {
        return -1;
    }
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    pid = -1;
    if (done < 0) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
