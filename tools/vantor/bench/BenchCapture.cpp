#include "BenchCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PeakMemory.h"
#include "runtime/Timeline.h"
#include "vantor/capture/CaptureCommand.h"
#include "vantor/cli/CommandLine.h"
#include "vantor/cli/ProcFigure.h"

namespace {

using Clock = std::chrono::steady_clock;

const OptionSpec* CaptureOption(const char* name) {
    for (const OptionSpec& option : kCaptureCommand.options) {
        if (std::string(option.name) == name) {
            return &option;
        }
    }
    return nullptr;
}

// Which capture is measured: the fullest this build's `vantor capture` offers.
// With --video it writes the show as a video with its song into the scratch
// folder (jobs as many as it chooses); without it every frame is drawn and one
// saved, the share of the work that every capture does.
std::vector<std::string> CaptureArguments(int fps, const std::string& folder, bool* video) {
    std::vector<std::string> arguments = {"capture", "--fps", std::to_string(fps)};
    *video = CaptureOption("--video") != nullptr;
    const std::vector<std::string> output =
        *video ? std::vector<std::string>{"--video", folder + "/show.mp4"}
               : std::vector<std::string>{"--at", "161", "--frames", folder};
    arguments.insert(arguments.end(), output.begin(), output.end());
    return arguments;
}

std::string ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vantor-bench-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

volatile std::sig_atomic_t caughtSignal = 0;

void Catch(int signal) {
    caughtSignal = signal;
}

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While the capture runs, a stop signal is kept for after the clean-up.
class StopSignals {
public:
    StopSignals() {
        caughtSignal = 0;
        for (int i = 0; i < 3; ++i) {
            struct sigaction action {};
            action.sa_handler = Catch;
            sigemptyset(&action.sa_mask);
            sigaction(kStopSignals[i], &action, &previous[i]);
        }
    }
    ~StopSignals() {
        for (int i = 0; i < 3; ++i) {
            sigaction(kStopSignals[i], &previous[i], nullptr);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previous[3];
};

std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
    for (long child; file >> child;) {
        children.push_back(pid_t(child));
    }
    return children;
}

// VmHWM of a process in bytes, 0 when it is gone.
double PeakOf(pid_t pid) {
    return ProcFigureBytes("/proc/" + std::to_string(pid) + "/status", "VmHWM");
}

std::string NameOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}

// The jobs of the capture and the largest of them with its encoder now.
double LargestJobNow(pid_t capture, int* jobs) {
    double largest = 0;
    int seen = 0;
    const std::string program = NameOf(capture);
    for (pid_t job : ChildrenOf(capture)) {
        if (program.empty() || NameOf(job) != program) {
            continue; // the sound's encoder: a job is a fork of the capture
        }
        ++seen;
        double bytes = PeakOf(job);
        for (pid_t helper : ChildrenOf(job)) {
            bytes += PeakOf(helper);
        }
        largest = std::max(largest, bytes);
    }
    *jobs = std::max(*jobs, seen);
    return largest;
}

} // namespace

CaptureFigures BenchCapture(int fps, const Console& console) {
    CaptureFigures figures;
    figures.fps = fps;
    figures.showSeconds = kShowEnd;
    const std::string folder = ScratchFolder();
    if (folder.empty()) {
        std::fprintf(console.err, "vantor bench: cannot make a scratch folder for the capture\n");
        return figures;
    }
    figures.arguments = CaptureArguments(fps, folder, &figures.video);
    figures.sound = figures.video; // the video carries the song

    std::vector<std::string> words = {"vantor"};
    words.insert(words.end(), figures.arguments.begin(), figures.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    std::fflush(console.out);
    std::fflush(console.err);
    const StopSignals signals;
    ResetPeakMemory();
    const Clock::time_point start = Clock::now();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Dies with this process; its own jobs go with it in turn.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(127);
        }
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(fileno(console.err), STDERR_FILENO);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    bool forwarded = false;
    pid_t done = child < 0 ? -1 : 0;
    while (done == 0) {
        if (caughtSignal != 0 && !forwarded) {
            kill(child, SIGTERM); // the capture stops its jobs and removes its files
            forwarded = true;
        }
        figures.jobPeakBytes = std::max(figures.jobPeakBytes, LargestJobNow(child, &figures.jobs));
        poll(nullptr, 0, 20);
        done = wait4(child, &status, WNOHANG, &usage);
        if (done < 0 && errno == EINTR) {
            done = 0;
        }
    }
    if (done == child) {
        figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        figures.peakBytes = double(usage.ru_maxrss) * 1024.0;
        figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (caughtSignal != 0) {
        const int signal = caughtSignal;
        std::signal(signal, SIG_DFL);
        raise(signal);
    }
    return figures;
}
