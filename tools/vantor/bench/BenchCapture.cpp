#include "BenchCapture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PeakMemory.h"
#include "runtime/Timeline.h"
#include "vantor/capture/CaptureCommand.h"
#include "vantor/cli/CommandLine.h"

extern char** environ;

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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(console.err), STDERR_FILENO);
    ResetPeakMemory();
    const Clock::time_point start = Clock::now();
    pid_t child = -1;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0 &&
        wait4(child, &status, 0, &usage) == child) {
        figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        figures.peakBytes = double(usage.ru_maxrss) * 1024.0;
        figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return figures;
}
