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
    if (options.hasFrom || options.hasTo || options.at.empty()) {
        schedule.AddRange(options.hasFrom ? options.from : Decimal{},
                          options.hasTo ? options.to : Decimal::Infinite());
    }
    for (const Decimal& time : options.at) {
        schedule.AddFirstFrameAtOrAfter(time);
    }
    if (!schedule.Check(problem)) {
        return WrongArgument(kCaptureCommand, console, problem);
    }
    const bool video = !options.videoFile.empty();
    const bool audio = !options.audioFile.empty();
    // The outputs as they were named, for the closing line.
    CaptureDone done{{}, options.fps, options.framesDir, options.videoFile, options.audioFile, 0};
    DataFolder found = DataFolder::Missing;
    if (const int exit = PrepareOutputs(options, console, &found); exit >= 0) {
        return exit;
    }

    const std::vector<int> frames = SavedFrames(schedule);
    // Sound alone needs no frame drawn.
    const bool drawing = video || !options.framesDir.empty();
    const int cores = CoresHere();
    std::vector<Segment> segments;
    if (drawing && !PlanSegmentsInMemory(options, frames, cores, console, &segments)) {
        return 1;
    }
    const int jobs = int(segments.size());
    const int threadsPerJob = std::max(1, cores / std::max(jobs, 1));

    ScratchFolder videoScratch;
    ScratchFolder audioScratch;
    if ((video && !videoScratch.Make(OutputTarget(options.videoFile), &problem)) ||
        (audio && !audioScratch.Make(OutputTarget(options.audioFile), &problem))) {
        Fail(console, problem);
        return 1;
    }
    if (found == DataFolder::Missing) {
        Fail(console, MissingDataMessage());
    } else if (drawing) {
        // Said once here: the jobs' shows load them quietly.
        for (const std::string& line : ShowPictureProblems()) {
            Fail(console, line);
        }
    }

    const auto started = std::chrono::steady_clock::now();
    JobSet jobSet;
    const auto job = [&](int index, std::atomic<int>* progress) {
        const Segment& segment = segments[std::size_t(index)];
        SegmentWork work;
        work.fps = options.fps;
        work.scale = int(options.scale);
        work.gl = options.gl;
        work.first = frames[segment.begin];
        work.last = frames[segment.end - 1];
        work.schedule = &schedule;
        work.framesDir = options.framesDir;
        work.videoOut = video ? videoScratch.Path(SegmentName(std::size_t(index))) : std::string();
        work.encoderThreads = threadsPerJob;
        work.rasterThreads = threadsPerJob;
        return CaptureSegment(work, progress, console);
    };
    // The jobs are made first, while this process has no helper whose pipe they
    // could hold open.
    if (jobs > 0 && !jobSet.Start(jobs, job, &problem)) {
        Fail(console, problem);
        return 1;
    }
    SoundTrack sound;
    bool ok = true;
    if (audio || video) {
        ok = sound.Start(console, options.fps, frames.front(), frames.back(),
                         audio ? audioScratch.Path("sound.wav") : std::string(),
                         video ? videoScratch.Path("sound.m4a") : std::string());
    }
    ProgressBar progress(console.err, int(frames.size()), options.fps, jobs > 0);
    bool running = jobs > 0;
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
    if (!ok || JobSet::StopRequested()) {
        // The jobs and the sound's encoder are asked at once and get the same
        // short time to end before they are killed.
        jobSet.StopAll();
        sound.Abandon();
        jobSet.WaitAll();
        progress.Finish();
        if (JobSet::StopRequested()) {
            Fail(console, "interrupted; no unfinished file is left behind");
            return 130;
        }
        const int failed = jobSet.FailedJob();
        if (failed >= 0) {
            const Segment& segment = segments[std::size_t(failed)];
            const std::string how = JobEnding(jobSet.FailedCode());
            if (!how.empty()) {
                Fail(console, "the job capturing frames " + std::to_string(frames[segment.begin]) +
                                  " to " + std::to_string(frames[segment.end - 1]) + " " + how);
            }
        }
        return 1;
    }
    progress.Update(jobSet.Done());
    progress.Finish();
    if ((audio || video) && !sound.Finish()) {
        return 1;
    }
    const VideoFormat format{kShowWidth * int(options.scale), kShowHeight * int(options.scale),
                             options.fps};
    if (video && !JoinVideo(console, videoScratch, segments.size(), format)) {
        return 1;
    }
    if (JobSet::StopRequested()) {
        Fail(console, "interrupted; no unfinished file is left behind");
        return 130;
    }
    if ((video && !PlaceOutput(videoScratch.Path("video.mp4"), options.videoFile, &problem)) ||
        (audio && !PlaceOutput(audioScratch.Path("sound.wav"), options.audioFile, &problem))) {
        Fail(console, problem);
        return 1;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    done.frames = frames;
    done.seconds = wall;
    std::fprintf(console.err, "vantor capture: %s\n", CaptureClosingLine(done).c_str());
    return 0;
}
