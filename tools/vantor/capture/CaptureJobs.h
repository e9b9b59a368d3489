#pragma once

#include <sys/types.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

// The processes of a capture. Each job is a fork of vantor made before anything
// in it has brought up SDL, GL or a thread, so it starts as clean as a new
// program and needs no command line of its own. Jobs count the frames they have
// captured in memory shared with the parent, which draws the progress bar.
//
// Interrupts: while a JobSet lives, Ctrl-C (SIGINT), SIGTERM and SIGHUP only set
// StopRequested() in the parent, which then asks each job to stop (SIGTERM) and
// kills the ones that have not ended soon after. A job ignores the terminal's
// Ctrl-C and stops at its next frame, or at once from a write its encoder does
// not take, when asked; a job whose parent dies is killed. Writes to a helper
// that has ended fail with EPIPE rather than end vantor.
class JobSet {
public:
    JobSet();
    ~JobSet();
    JobSet(const JobSet&) = delete;
    JobSet& operator=(const JobSet&) = delete;

    // Starts one process per job; job(i, progress) runs in it and its result is
    // the process's exit code. progress counts what job i has done.
    bool Start(int count, const std::function<int(int index, std::atomic<int>* progress)>& job,
               std::string* problem);
    // Reaps the jobs that ended; false once none runs.
    bool Poll();
    // Asks every running job to stop.
    void StopAll();
    // Waits for every job; after StopAll, one still running after graceMs is
    // killed.
    void WaitAll(int graceMs = kStopGraceMs);

    int Done() const; // the progress of all jobs together
    // The job that failed first (ended with a code other than 0 before any job was
    // asked to stop), or -1: the jobs stopped because of it are not the cause.
    int FailedJob() const;
    int FailedCode() const; // its exit code (128 + N for signal N)
    // How long a job or a helper has to end once asked, before it is killed.
    static constexpr int kStopGraceMs = 400;
    // In the parent: an interrupt came. In a job: the parent asked it to stop.
    static bool StopRequested();

private:
    std::vector<pid_t> pids;
    std::vector<int> codes;
    int firstFailed = -1;
    bool stopping = false;
    std::atomic<int>* counters = nullptr;
    int counterCount = 0;
    struct sigaction previous[4];
};
