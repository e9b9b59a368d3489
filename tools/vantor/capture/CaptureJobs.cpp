/*
 * Forks one process per job and gives the parent their progress, exit codes and first failure.
 * Start maps one shared counter per job before forking and hands each job a pointer to its own;
 * Done sums them, while Poll and WaitAll reap the processes into codes and set their pids to -1.
 * SIGINT, SIGTERM and SIGHUP only set a flag, which the caller reads through StopRequested. To
 * stop, StopAll comes before WaitAll, which then kills what outlasts the grace time; the
 * destructor takes the same path before it restores the former signal handlers.
 */
#include "CaptureJobs.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t stopFlag = 0;

const int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void SetStopFlag(int) {
    stopFlag = 1;
}

void Catch(int signal, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: a blocking call returns and the flag is seen
    sigaction(signal, &action, previous);
}

// The job's side of the signals, set first thing after the fork.
void BecomeJob(pid_t parent) {
    stopFlag = 0;
    // Ctrl-C reaches the whole foreground process group; ignoring it here leaves the parent to end
    // the jobs by SIGTERM.
    signal(SIGINT, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    Catch(SIGTERM, SetStopFlag, nullptr);
    Catch(SIGHUP, SetStopFlag, nullptr);
    // Nothing would join what a job makes once its parent is gone; its encoder
    // dies with it in turn (ChildProcess.h).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(1); // the parent died before the line above
    }
}

} // namespace

JobSet::JobSet() {
    stopFlag = 0;
    for (int i = 0; i < 4; ++i) {
        Catch(kCaught[i], kCaught[i] == SIGPIPE ? SIG_IGN : SetStopFlag, &previous[i]);
    }
}

JobSet::~JobSet() {
    StopAll();
    WaitAll();
    if (counters != nullptr) {
        munmap(counters, sizeof(std::atomic<int>) * static_cast<std::size_t>(counterCount));
    }
    for (int i = 0; i < 4; ++i) {
        sigaction(kCaught[i], &previous[i], nullptr);
    }
}

bool JobSet::Start(int count, const std::function<int(int index, std::atomic<int>* progress)>& job,
                   std::string* problem) {
    // The mapping must be shared and made before the fork: in ordinary memory each job would count
    // in its own copy and Done would stay at 0.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>) * static_cast<std::size_t>(count),
                        PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        *problem = std::string("cannot share memory with the jobs: ") + std::strerror(errno);
        return false;
    }
    counters = static_cast<std::atomic<int>*>(shared);
    counterCount = count;
    for (int i = 0; i < count; ++i) {
        new (&counters[i]) std::atomic<int>(0);
    }
    const pid_t parent = getpid();
    std::fflush(nullptr); // nothing buffered is written twice
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid < 0) {
            *problem = std::string("cannot start a job: ") + std::strerror(errno);
            // Jobs already started stay in pids, so the destructor still stops and reaps them.
            return false;
        }
        if (pid == 0) {
            BecomeJob(parent);
            const int code = job(i, &counters[i]);
            std::fflush(nullptr);
            // Leaving by _exit runs no destructors: the job's copy of this set holds the pids of
            // jobs forked earlier, and ~JobSet would send them SIGTERM.
            _exit(code);
        }
        pids.push_back(pid);
        codes.push_back(-1);
    }
    return true;
}

bool JobSet::Poll() {
    bool running = false;
    for (std::size_t i = 0; i < pids.size(); ++i) {
        if (pids[i] <= 0) {
            continue;
        }
        int status = 0;
        const pid_t done = waitpid(pids[i], &status, WNOHANG);
        if (done == pids[i]) {
            // A job ended by a signal gets 128 plus its number, so SIGKILL (9) gives 137.
            codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pids[i] = -1;
            // Only the first failure seen is kept, and none after StopAll, as a job told to stop
            // may well end with a nonzero code.
            if (codes[i] != 0 && firstFailed < 0 && !stopping) {
                firstFailed = static_cast<int>(i);
            }
        } else if (done == 0 || (done < 0 && errno == EINTR)) {
            running = true;
        } else {
            pids[i] = -1; // not ours to wait for any more
        }
    }
    return running;
}

void JobSet::StopAll() {
    stopping = true;
    for (pid_t pid : pids) {
        if (pid > 0) {
            kill(pid, SIGTERM);
        }
    }
}

void JobSet::WaitAll(int graceMs) {
    // Asked to stop, a job has graceMs to end; one that has not (held up in a
    // write, or stopped) is killed.
    if (stopping) {
        for (int waited = 0; Poll() && waited < graceMs; waited += 10) {
            poll(nullptr, 0, 10);
        }
        // Poll has set reaped jobs to -1, so no signal goes to a pid the system may have reused.
        for (pid_t pid : pids) {
            if (pid > 0) {
                kill(pid, SIGKILL);
            }
        }
    }
    // Without a StopAll before it, this blocks until each job ends by itself.
    for (std::size_t i = 0; i < pids.size(); ++i) {
        if (pids[i] <= 0) {
            continue;
        }
        int status = 0;
        pid_t done;
        do {
            done = waitpid(pids[i], &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done == pids[i]) {
            codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (codes[i] != 0 && firstFailed < 0 && !stopping) {
                firstFailed = static_cast<int>(i);
            }
        }
        pids[i] = -1;
    }
}

int JobSet::Done() const {
    int done = 0;
    for (int i = 0; i < counterCount; ++i) {
        // Relaxed order is enough, as the sum only shows progress and guards no other data.
        done += counters[i].load(std::memory_order_relaxed);
    }
    return done;
}

int JobSet::FailedJob() const {
    return firstFailed;
}

int JobSet::FailedCode() const {
    const int job = FailedJob();
    return job < 0 ? 0 : codes[static_cast<std::size_t>(job)];
}

bool JobSet::StopRequested() {
    return stopFlag != 0;
}
