// vantor capture: plays the real show offscreen on a virtual clock at an exact
// frame rate, every frame from the start (so motion counted per frame is exact),
// and saves the chosen frames as PNG pictures, the song as a WAV file and both
// as an MP4 video.
//
//   vantor capture [--fps N] [--from T] [--to T] [--at T1,T2,...] [--scale N]
//                  [--gl driver|es2] [--jobs N] [--frames DIR] [--audio FILE.wav]
//                  [--video FILE.mp4]
//
// The parent process plans the segments, starts one job per segment (see
// CaptureJobs.h), renders the song while they run and joins their video.

#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CaptureCommand.h"
#include "CaptureJobs.h"
#include "CaptureMemory.h"
#include "CaptureOutputs.h"
#include "CaptureSchedule.h"
#include "CaptureSummary.h"
#include "Ffmpeg.h"
#include "SegmentJob.h"
#include "SegmentPlan.h"
#include "ShowCosts.h"
#include "SoundTrack.h"
#include "atomic_file/AtomicFile.h"
#include "runtime/DataFolder.h"
#include "runtime/GlBackend.h"
#include "runtime/Show.h"
#include "vantor/cli/ChildProcess.h"
#include "vantor/cli/GlOption.h"
#include "vantor/cli/ProgressBar.h"
#include "vantor/cli/ScratchFolder.h"
#include "vantor/cli/ShowTime.h"
#include "vantor/image/PictureInput.h"

namespace {

constexpr OptionSpec kCaptureOptions[] = {
    NumberOption("--fps", "N", 1, 1000, "frames per second, a whole number from %r (default 60)"),
    TextOption("--from", "T",
               "capture from show time T on (seconds or M:SS, e.g. 27.35 or 2:30.5)"),
    TextOption("--to", "T", "capture up to show time T"),
    RepeatedOption("--at", "T1,T2,...",
                   "save, for each time, the first frame at or after it (--frames only)"),
    NumberOption("--scale", "N", 1, 4, "draw N times larger, %r (2 gives 1280 x 960); default 1"),
    kGlOption,
    NumberOption("--jobs", "N", 1, 256, "capture with N processes at once (default: one per core)"),
    TextOption("--frames", "DIR", "the folder the frames go to, as DIR/frame_NNNNNN.png",
               Completion::Directory),
    TextOption("--audio", "FILE.wav", "the song over the span, 48 kHz 16-bit stereo",
               Completion::File),
    TextOption("--video", "FILE.mp4", "the frames and the song over the span, H.264 and AAC",
               Completion::File),
};
constexpr const OptionSpec& kFps = OptionNamed(kCaptureOptions, "--fps");
constexpr const OptionSpec& kFrom = OptionNamed(kCaptureOptions, "--from");
constexpr const OptionSpec& kTo = OptionNamed(kCaptureOptions, "--to");
constexpr const OptionSpec& kAt = OptionNamed(kCaptureOptions, "--at");
constexpr const OptionSpec& kScale = OptionNamed(kCaptureOptions, "--scale");
constexpr const OptionSpec& kJobs = OptionNamed(kCaptureOptions, "--jobs");
constexpr const OptionSpec& kFrames = OptionNamed(kCaptureOptions, "--frames");
constexpr const OptionSpec& kAudio = OptionNamed(kCaptureOptions, "--audio");
constexpr const OptionSpec& kVideo = OptionNamed(kCaptureOptions, "--video");

struct Options {
    long fps = 60;
    bool hasFrom = false;
    bool hasTo = false;
    Decimal from;
    Decimal to;
    std::vector<Decimal> at;
    long scale = 1;
    GlBackend gl = GlBackend::Driver;
    long jobs = 0; // 0: one per core
    std::string framesDir;
    std::string audioFile;
    std::string videoFile;
};

// The path as the working directory makes it, without looking at the files:
// "same.wav" and "./same.wav" are one path.
std::string LexicallyAbsolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool ReadOptions(const Arguments& arguments, Options& options, std::string& problem) {
    if (!ReadWholeNumber(arguments, kFps, &options.fps)) {
        problem = "--fps wants a whole number of frames per second " + BoundsOf(kFps);
        return false;
    }
    if (!ReadWholeNumber(arguments, kScale, &options.scale)) {
        problem = "--scale wants a whole number " + BoundsOf(kScale);
        return false;
    }
    std::string gl;
    if (!ReadWord(arguments, kGlOption, &gl, &problem)) {
        return false;
    }
    if (!gl.empty()) {
        ParseGlBackend(gl.c_str(), &options.gl);
    }
    if (!ReadWholeNumber(arguments, kJobs, &options.jobs)) {
        problem = "--jobs wants a whole number of processes " + BoundsOf(kJobs);
        return false;
    }
    for (const OptionSpec* option : {&kFrom, &kTo}) {
        if (!arguments.Has(*option)) {
            continue;
        }
        const std::string value = arguments.Value(*option);
        const bool from = option == &kFrom;
        if (!ParseShowTime(value, from ? options.from : options.to)) {
            problem =
                std::string(option->name) + " wants " + kShowTimeForms + ", not '" + value + "'";
            return false;
        }
        (from ? options.hasFrom : options.hasTo) = true;
    }
    for (const std::string& value : arguments.Values(kAt)) {
        if (!ParseShowTimeList(value, options.at)) {
            problem = "--at wants times such as 150, 27.35 or 2:30.5 separated by commas, not '" +
                      value + "'";
            return false;
        }
    }
    options.framesDir = arguments.Value(kFrames);
    options.audioFile = arguments.Value(kAudio);
    options.videoFile = arguments.Value(kVideo);
    if (options.framesDir.empty() && options.audioFile.empty() && options.videoFile.empty()) {
        problem = "say what to capture: --frames DIR, --audio FILE.wav or --video FILE.mp4";
        return false;
    }
    if (!options.at.empty() && (!options.audioFile.empty() || !options.videoFile.empty())) {
        problem = "--at picks single frames; --audio and --video take the span from --from to --to";
        return false;
    }
    if (!options.audioFile.empty() && !options.videoFile.empty() &&
        LexicallyAbsolute(options.audioFile) == LexicallyAbsolute(options.videoFile)) {
        problem = "--audio and --video name the same file";
        return false;
    }
    return true;
}

} // namespace

const CommandSpec kCaptureCommand = {
    "capture",
    "[--fps N] [--from T] [--to T] [--at T1,T2,...] [--scale N] [--gl driver|es2] [--jobs N] "
    "[--frames DIR] [--audio FILE.wav] [--video FILE.mp4]",
    "play the show offscreen on a virtual clock and save its frames, its song and a video",
    kCaptureOptions,
    {},
    "Frame k is drawn at show time k / N, every frame from 0 (so motion counted per frame\n"
    "is exact); frames not captured still run. With neither --from, --to nor --at the whole\n"
    "show is captured. Sample k of the sound belongs to show time k / 48000, the song\n"
    "starting where the show starts it. Each job plays the show from 0 and draws only its\n"
    "own part of the span; the video's segments are joined without encoding them again.\n"
    "--video needs ffmpeg with libx264 and aac. Files are made under hidden names beside\n"
    "their own and renamed once complete, so an interrupted capture leaves none behind.\n"
    "Exit 0 on success, 1 when the show cannot run or an output cannot be written, 2 on\n"
    "wrong arguments, 130 when interrupted.\n",
};

namespace {

// As many segments as `jobs` when the count was given, else as many of them as pay off.
std::vector<Segment> PlanCaptureSegments(const std::vector<int>& frames, int jobs, bool jobsGiven,
                                         long fps, int scale) {
    const JobCosts costs = ShowJobCosts(fps, scale);
    return jobsGiven ? PlanSegments(frames, jobs, costs)
                     : PlanWorthwhileSegments(frames, jobs, costs);
}

void Fail(const Console& console, const std::string& problem) {
    std::fprintf(console.err, "vantor capture: %s\n", problem.c_str());
}

// Makes DIR (and its parents) when missing and checks that a file can be made in
// it, so that a capture that cannot save fails before it plays the show.
bool PrepareFolder(const Console& console, const std::string& dir) {
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string prefix = dir.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            Fail(console, "cannot make '" + prefix + "': " + std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    if (stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        Fail(console, "cannot write into '" + dir + "': it is not a folder");
        return false;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        Fail(console, "cannot write into '" + dir + "': " + std::strerror(errno));
        return false;
    }
    return true;
}

// The show may move to the folder that holds its data; the outputs stay where
// they were asked for.
std::string Absolute(const std::string& path) {
    char absolute[PATH_MAX];
    return realpath(path.c_str(), absolute) != nullptr ? std::string(absolute) : path;
}

// An output file's folder made, path made absolute, and the file one that the
// writers may replace.
bool PrepareFile(const Console& console, std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Fail(console, "'" + path + "' is a folder");
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir =
        slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!PrepareFolder(console, dir)) {
        return false;
    }
    const std::string absoluteDir = Absolute(dir);
    path = (absoluteDir == "/" ? "" : absoluteDir) + "/" + name;
    if (const std::string problem = OutputFileProblem(path); !problem.empty()) {
        Fail(console, problem);
        return false;
    }
    return true;
}

// How a failed job ended, when it did not say so itself: a job that fails on its
// own prints why and exits 1.
std::string JobEnding(int code) {
    if (code > 128) {
        const int signal = code - 128;
        const char* name = strsignal(signal);
        return "ended by signal " + std::to_string(signal) +
               (name != nullptr ? std::string(" (") + name + ")" : std::string());
    }
    return code == 1 ? std::string() : "ended with exit code " + std::to_string(code);
}

int CoresHere() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

std::string SegmentName(std::size_t index) {
    char name[48];
    std::snprintf(name, sizeof name, "segment_%03zu.mp4", index);
    return name;
}

bool WriteSegmentList(const std::string& path, std::size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::fprintf(file, "file '%s'\n", SegmentName(i).c_str());
    }
    return std::fclose(file) == 0;
}

// The segments one after the other and the sound beside them, copied as they
// are into one file.
bool JoinVideo(const Console& console, const ScratchFolder& scratch, std::size_t segments,
               const VideoFormat& format) {
    const std::string list = scratch.Path("segments.txt");
    if (!WriteSegmentList(list, segments)) {
        Fail(console, "cannot write '" + list + "': " + std::strerror(errno));
        return false;
    }
    ChildProcess join;
    std::string problem;
    if (!join.Start(JoinCommand(format, list, scratch.Path("sound.m4a"), scratch.Path("video.mp4")),
                    ChildProcess::Input::Null, ChildProcess::Output::Inherit, &problem)) {
        Fail(console, "cannot start ffmpeg: " + problem);
        return false;
    }
    const int code = join.Wait(JobSet::StopRequested, JobSet::kStopGraceMs);
    if (JobSet::StopRequested()) {
        return false;
    }
    if (code != 0) {
        Fail(console,
             "ffmpeg failed joining the segments (exit code " + std::to_string(code) + ")");
        return false;
    }
    return true;
}

// Checks and prepares what the capture writes, before anything runs: ffmpeg for
// a video, the frames folder, the files, that no output is one of the show's
// inputs; finds the show's data. -1 to go on, otherwise the exit code.
int PrepareOutputs(Options& options, const Console& console, DataFolder* found) {
    const bool video = !options.videoFile.empty();
    const bool audio = !options.audioFile.empty();
    std::string problem;
    if (video && !CheckFfmpegForVideo(&problem)) {
        Fail(console, problem);
        return 1;
    }
    if (!options.framesDir.empty()) {
        if (!PrepareFolder(console, options.framesDir)) {
            return 1;
        }
        options.framesDir = Absolute(options.framesDir);
    }
    if ((audio && !PrepareFile(console, options.audioFile)) ||
        (video && !PrepareFile(console, options.videoFile))) {
        return 1;
    }
    if (audio && video &&
        (OutputTarget(options.audioFile) == OutputTarget(options.videoFile) ||
         IsSameFile(options.audioFile, options.videoFile))) {
        return WrongArgument(kCaptureCommand, console, "--audio and --video name the same file");
    }
    std::string dataFolder;
    *found = UseShowDataFolder(&dataFolder);
    const std::vector<std::string> inputs = CaptureInputs(dataFolder);
    for (const std::string* out : {&options.audioFile, &options.videoFile}) {
        if (!out->empty()) {
            if (const std::string own = RunInputProblem(*out, inputs); !own.empty()) {
                Fail(console, own);
                return 1;
            }
        }
    }
    return -1;
}

std::vector<int> SavedFrames(const CaptureSchedule& schedule) {
    std::vector<int> frames;
    for (int index = 0; index <= schedule.LastSavedFrame(); ++index) {
        if (schedule.Saves(index)) {
            frames.push_back(index);
        }
    }
    return frames;
}

// The drawing jobs' segments, as many jobs as were asked for (one per core when
// not) and as the memory here holds; false, once said why, when it holds none.
bool PlanSegmentsInMemory(const Options& options, const std::vector<int>& frames, int cores,
                          const Console& console, std::vector<Segment>* segments) {
    const bool video = !options.videoFile.empty();
    int jobsAsked = options.jobs > 0 ? int(options.jobs) : cores;
    const JobMemory need{int(options.scale), video, cores};
    const JobPlan plan = PlanJobs(need, jobsAsked, AvailableMemory());
    const std::string note = JobPlanNote(need, jobsAsked, plan);
    if (!note.empty()) {
        Fail(console, note);
    }
    if (plan.jobs == 0) {
        return false;
    }
    jobsAsked = plan.jobs;
    *segments =
        PlanCaptureSegments(frames, jobsAsked, options.jobs > 0, options.fps, int(options.scale));
    return true;
}

// The frames the options name: the span (the whole show when no time is given)
// and the first frame at or after each --at time. False with the problem.
bool ScheduleFrames(const Options& options, CaptureSchedule& schedule, std::string& problem) {
    if (options.hasFrom || options.hasTo || options.at.empty()) {
        schedule.AddRange(options.hasFrom ? options.from : Decimal{},
                          options.hasTo ? options.to : Decimal::Infinite());
    }
    for (const Decimal& time : options.at) {
        schedule.AddFirstFrameAtOrAfter(time);
    }
    return schedule.Check(problem);
}

// What the steps of a capture share once its outputs are prepared.
struct CaptureRun {
    CaptureRun(const Options& options, const CaptureSchedule& schedule, const Console& console)
        : options(options), schedule(schedule), console(console), frames(SavedFrames(schedule)) {}

    const Options& options;
    const CaptureSchedule& schedule;
    const Console& console;
    std::vector<int> frames;
    std::vector<Segment> segments;
    int threadsPerJob = 1;
    ScratchFolder videoScratch;
    ScratchFolder audioScratch;

    bool Video() const { return !options.videoFile.empty(); }
    bool Audio() const { return !options.audioFile.empty(); }
    // Sound alone needs no frame drawn.
    bool Drawing() const { return Video() || !options.framesDir.empty(); }
    int Jobs() const { return int(segments.size()); }
};

// The segments, the threads each job may use and the folders the outputs are made
// in; false once said why.
bool PlanRun(CaptureRun& run) {
    const int cores = CoresHere();
    if (run.Drawing() &&
        !PlanSegmentsInMemory(run.options, run.frames, cores, run.console, &run.segments)) {
        return false;
    }
    run.threadsPerJob = std::max(1, cores / std::max(run.Jobs(), 1));
    std::string problem;
    if ((run.Video() && !run.videoScratch.Make(OutputTarget(run.options.videoFile), &problem)) ||
        (run.Audio() && !run.audioScratch.Make(OutputTarget(run.options.audioFile), &problem))) {
        Fail(run.console, problem);
        return false;
    }
    return true;
}

void SayDataProblems(const CaptureRun& run, DataFolder found) {
    if (found == DataFolder::Missing) {
        Fail(run.console, MissingDataMessage());
    } else if (run.Drawing()) {
        // Said once here: the jobs' shows load them quietly.
        for (const std::string& line : ShowPictureProblems()) {
            Fail(run.console, line);
        }
    }
}

// One drawing job per segment. They are made first, while this process has no
// helper whose pipe they could hold open.
bool StartJobs(const CaptureRun& run, JobSet& jobSet) {
    const auto job = [&run](int index, std::atomic<int>* progress) {
        const Segment& segment = run.segments[std::size_t(index)];
        SegmentWork work;
        work.fps = run.options.fps;
        work.scale = int(run.options.scale);
        work.gl = run.options.gl;
        work.first = run.frames[segment.begin];
        work.last = run.frames[segment.end - 1];
        work.schedule = &run.schedule;
        work.framesDir = run.options.framesDir;
        work.videoOut =
            run.Video() ? run.videoScratch.Path(SegmentName(std::size_t(index))) : std::string();
        work.encoderThreads = run.threadsPerJob;
        work.rasterThreads = run.threadsPerJob;
        return CaptureSegment(work, progress, run.console);
    };
    std::string problem;
    if (run.Jobs() > 0 && !jobSet.Start(run.Jobs(), job, &problem)) {
        Fail(run.console, problem);
        return false;
    }
    return true;
}

bool StartSound(const CaptureRun& run, SoundTrack& sound) {
    if (!run.Audio() && !run.Video()) {
        return true;
    }
    return sound.Start(run.console, run.options.fps, run.frames.front(), run.frames.back(),
                       run.Audio() ? run.audioScratch.Path("sound.wav") : std::string(),
                       run.Video() ? run.videoScratch.Path("sound.m4a") : std::string());
}

// Renders the song while the jobs draw, until all are done, one fails or a stop is
// asked for; false when something failed.
bool RunJobsAndSound(JobSet& jobSet, SoundTrack& sound, ProgressBar& progress, bool running) {
    bool ok = true;
    while (ok && !JobSet::StopRequested() && (running || !sound.Done())) {
        if (!sound.Done()) {
            ok = sound.Step();
        } else {
            poll(nullptr, 0, 50);
        }
        progress.Update(jobSet.Done());
        running = jobSet.Poll();
        ok = ok && jobSet.FailedJob() < 0;
    }
    return ok;
}

int Interrupted(const Console& console) {
    Fail(console, "interrupted; no unfinished file is left behind");
    return 130;
}

// The jobs and the sound's encoder are asked at once and get the same short time
// to end before they are killed; then what failed, where no job said it itself.
int Abandon(const CaptureRun& run, JobSet& jobSet, SoundTrack& sound, ProgressBar& progress) {
    jobSet.StopAll();
    sound.Abandon();
    jobSet.WaitAll();
    progress.Finish();
    if (JobSet::StopRequested()) {
        return Interrupted(run.console);
    }
    const int failed = jobSet.FailedJob();
    if (failed >= 0) {
        const Segment& segment = run.segments[std::size_t(failed)];
        const std::string how = JobEnding(jobSet.FailedCode());
        if (!how.empty()) {
            Fail(run.console, "the job capturing frames " +
                                  std::to_string(run.frames[segment.begin]) + " to " +
                                  std::to_string(run.frames[segment.end - 1]) + " " + how);
        }
    }
    return 1;
}

// The song finished, the video joined and both renamed to the names asked for;
// -1 to go on, otherwise the exit code.
int PlaceOutputs(const CaptureRun& run, SoundTrack& sound) {
    const Options& options = run.options;
    if ((run.Audio() || run.Video()) && !sound.Finish()) {
        return 1;
    }
    const VideoFormat format{kShowWidth * int(options.scale), kShowHeight * int(options.scale),
                             options.fps};
    if (run.Video() && !JoinVideo(run.console, run.videoScratch, run.segments.size(), format)) {
        return 1;
    }
    if (JobSet::StopRequested()) {
        return Interrupted(run.console);
    }
    std::string problem;
    if ((run.Video() &&
         !PlaceOutput(run.videoScratch.Path("video.mp4"), options.videoFile, &problem)) ||
        (run.Audio() &&
         !PlaceOutput(run.audioScratch.Path("sound.wav"), options.audioFile, &problem))) {
        Fail(run.console, problem);
        return 1;
    }
    return -1;
}

} // namespace

int RunCaptureCommand(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kCaptureCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    Options options;
    std::string problem;
    if (!ReadOptions(arguments, options, problem)) {
        return WrongArgument(kCaptureCommand, console, problem);
    }
    CaptureSchedule schedule(options.fps);
    if (!ScheduleFrames(options, schedule, problem)) {
        return WrongArgument(kCaptureCommand, console, problem);
    }
    // The outputs as they were named, for the closing line.
    CaptureDone done{{}, options.fps, options.framesDir, options.videoFile, options.audioFile, 0};
    DataFolder found = DataFolder::Missing;
    if (const int exit = PrepareOutputs(options, console, &found); exit >= 0) {
        return exit;
    }

    CaptureRun run(options, schedule, console);
    if (!PlanRun(run)) {
        return 1;
    }
    SayDataProblems(run, found);

    const auto started = std::chrono::steady_clock::now();
    JobSet jobSet;
    if (!StartJobs(run, jobSet)) {
        return 1;
    }
    SoundTrack sound;
    const bool soundStarted = StartSound(run, sound);
    ProgressBar progress(console.err, int(run.frames.size()), options.fps, run.Jobs() > 0);
    const bool ok = soundStarted && RunJobsAndSound(jobSet, sound, progress, run.Jobs() > 0);
    if (!ok || JobSet::StopRequested()) {
        return Abandon(run, jobSet, sound, progress);
    }
    progress.Update(jobSet.Done());
    progress.Finish();
    if (const int exit = PlaceOutputs(run, sound); exit >= 0) {
        return exit;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    done.frames = run.frames;
    done.seconds = wall;
    std::fprintf(console.err, "vantor capture: %s\n", CaptureClosingLine(done).c_str());
    return 0;
}
