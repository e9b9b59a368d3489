// vantor capture: plays the real show offscreen on a virtual clock at an exact
// frame rate, every frame from the start (so motion counted per frame is exact),
// and saves the chosen frames as PNG pictures of the client area.
//
//   vantor capture [--fps N] [--from T] [--to T] [--at T1,T2,...] --frames DIR

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "CaptureSchedule.h"
#include "Commands.h"
#include "ProgressBar.h"
#include "parts/ShowParts.h"
#include "pictures_io/PictureFiles.h"
#include "runtime/DataFolder.h"
#include "runtime/FrameDriver.h"

namespace {

// Turns the command line into a set of frame numbers, then runs the show frame by frame and writes
// the chosen ones as PNG files. RunCaptureCommand reads the options, fills a CaptureSchedule from
// them and readies the folder before DriveShow starts. The schedule then steers the run from two
// callbacks: one says which frames to read back, the other saves them and stops after the last one
// wanted. Argument errors are found before the folder is made, so they leave nothing on disk.
const OptionSpec kCaptureOptions[] = {
    {"--fps", "N", "frames per second, a whole number from 1 to 1000 (default 60)"},
    {"--from", "T", "save the frames from show time T on (seconds, e.g. 27.35)"},
    {"--to", "T", "save the frames up to show time T"},
    {"--at", "T1,T2,...", "save, for each time, the first frame at or after it", Completion::None,
     nullptr, true},
    {"--frames", "DIR", "the folder the frames go to, as DIR/frame_NNNNNN.png",
     Completion::Directory},
};

// hasFrom and hasTo tell an option that was left out from one given as 0, since the Decimal alone
// cannot show the difference.
struct Options {
    long fps = 60;
    bool hasFrom = false;
    bool hasTo = false;
    Decimal from;
    Decimal to;
    std::vector<Decimal> at;
    std::string framesDir;
};

// Stops at the first bad option with problem set; options may then be partly filled and must not
// be used.
bool ReadOptions(const Arguments& arguments, Options& options, std::string& problem) {
    if (arguments.Has("--fps")) {
        const std::string value = arguments.Value("--fps");
        char* end = nullptr;
        options.fps = std::strtol(value.c_str(), &end, 10);
        // *end catches trailing text such as "30x" or "29.97", where strtol stops early.
        // Overflowing values are clamped to the limits of long and so fall outside 1 to 1000.
        if (value.empty() || *end != '\0' || options.fps < 1 || options.fps > 1000) {
            problem = "--fps wants a whole number of frames per second from 1 to 1000";
            return false;
        }
    }
    for (const char* name : {"--from", "--to"}) {
        if (!arguments.Has(name)) {
            continue;
        }
        const std::string value = arguments.Value(name);
        const bool from = std::strcmp(name, "--from") == 0;
        if (!ParseDecimal(value, from ? options.from : options.to)) {
            problem = std::string(name) + " wants a time in seconds such as 70 or 27.35, not '" +
                      value + "'";
            return false;
        }
        (from ? options.hasFrom : options.hasTo) = true;
    }
    for (const std::string& value : arguments.Values("--at")) {
        if (!ParseDecimalList(value, options.at)) {
            problem = "--at wants times in seconds separated by commas, not '" + value + "'";
            return false;
        }
    }
    options.framesDir = arguments.Value("--frames");
    if (options.framesDir.empty()) {
        problem = "say where the frames go with --frames DIR";
        return false;
    }
    return true;
}

} // namespace

const CommandSpec kCaptureCommand = {
    "capture",
    "[--fps N] [--from T] [--to T] [--at T1,T2,...] --frames DIR",
    "play the show offscreen on a virtual clock and save chosen frames as PNG",
    kCaptureOptions,
    {},
    "Frame k is drawn at show time k / N, every frame from 0 (so motion counted per frame\n"
    "is exact); frames not saved still run. With neither --from, --to nor --at every frame\n"
    "is saved. Exit 0 on success, 1 when the show cannot run or DIR cannot be written,\n"
    "2 on wrong arguments.\n",
};

namespace {

// Makes DIR (and its parents) when missing and checks that a file can be made in
// it, so that a capture that cannot save fails before it plays the show.
bool PrepareFolder(const Console& console, const std::string& dir) {
    // Makes the folders from the outermost in, because mkdir makes one level at a time: "/a/b"
    // tries "/a", then "/a/b". The search starts at 1 to step over a leading slash. On the last
    // pass slash is npos, substr takes the whole path, and the break comes before npos + 1 could
    // wrap round to 0.
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string prefix = dir.substr(0, slash);
        // EEXIST is accepted because the outer folders usually exist already, as does DIR itself
        // on a second capture.
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            std::fprintf(console.err, "vantor capture: cannot make '%s': %s\n", prefix.c_str(),
                         std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // Making a file in a folder takes both write and search permission, hence the two flags. An
    // existing folder passes the loop above whatever its permissions are, so this is where a
    // read-only one is caught.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        std::fprintf(console.err, "vantor capture: cannot write into '%s': %s\n", dir.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

std::string FramePath(const std::string& dir, int index) {
    char name[32];
    // Zero padding makes the names sort in frame order up to 999999: index 42 gives
    // frame_000042.png. A larger index gets more digits instead of being cut, and any int fits the
    // buffer.
    std::snprintf(name, sizeof name, "frame_%06d.png", index);
    return dir + "/" + name;
}

} // namespace

int RunCaptureCommand(int argc, char** argv, const Console& console) {
    Arguments arguments;
    // Skips the first argument. A result of 0 or more is the exit code to end with; a negative one
    // means carry on with the parsed arguments.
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
    // With --at alone no range is added, so just the picked frames are saved. With no choice at
    // all the range runs from 0 without end, and a missing --from or --to leaves that side open.
    if (options.hasFrom || options.hasTo || options.at.empty()) {
        schedule.AddRange(options.hasFrom ? options.from : Decimal{},
                          options.hasTo ? options.to : Decimal::Infinite());
    }
    // At 60 frames per second, 27.35 falls exactly on frame 1641, while 0.01 lies between frames 0
    // and 1 and picks frame 1.
    for (const Decimal& time : options.at) {
        schedule.AddFirstFrameAtOrAfter(time);
    }
    if (!schedule.Check(problem)) {
        return WrongArgument(kCaptureCommand, console, problem);
    }
    if (!PrepareFolder(console, options.framesDir)) {
        return 1;
    }
    // The show may move to the folder that holds its data; the frames stay where
    // they were asked for.
    char absolute[PATH_MAX];
    // Has to come after PrepareFolder, since realpath resolves only a path that exists, and before
    // UseShowDataFolder, which may change what a relative path means. If it fails, the path stays
    // as given.
    if (realpath(options.framesDir.c_str(), absolute) != nullptr) {
        options.framesDir = absolute;
    }
    std::string dataFolder;
    // A missing data folder is only a warning; the capture goes on.
    if (UseShowDataFolder(&dataFolder) == DataFolder::Missing) {
        std::fprintf(console.err,
                     "vantor capture: no data/ folder with the show's files here, beside "
                     "the program or in PREFIX/share/brevanti; the show runs without "
                     "them\n");
    }

    FrameDriverSettings settings;
    // One tick per frame at fps ticks a second puts frame k at k / fps seconds: frame 90 at 60 is
    // 1.5 s. Counting in whole ticks keeps rounding errors from building up.
    settings.ticksPerSecond = options.fps;
    settings.ticksPerFrame = 1;
    settings.makePart = MakeShowPart;
    settings.readFrame = [&](int index) { return schedule.Saves(index); };

    ProgressBar progress(console.err, schedule.FramesToRun(), options.fps);
    int saved = 0;
    bool writeFailed = false;
    const int exitCode = DriveShow(settings, [&](const DrivenFrame& frame) {
        // index counts from 0, so the number of frames done is one more.
        progress.Update(frame.index + 1);
        if (frame.pixels != nullptr) {
            const std::string path = FramePath(options.framesDir, frame.index);
            // The view's packing and row order keep their defaults, so the pixels are taken as
            // 0xAARRGGBB words with the top row first.
            if (!WritePng(path, {frame.pixels->data(), frame.width, frame.height})) {
                std::fprintf(console.err, "\nvantor capture: cannot write '%s': %s\n", path.c_str(),
                             std::strerror(errno));
                writeFailed = true;
                return false;
            }
            ++saved;
        }
        // Asks for more while a frame to save still lies ahead. If the last one is 100, frame 100
        // is written above and then returns false.
        return frame.index < schedule.LastSavedFrame();
    });
    progress.Finish();
    // Tested before exitCode because the callback has already reported the failed write; the
    // message below is for a show that could not run.
    if (writeFailed) {
        return 1;
    }
    if (exitCode != 0) {
        std::fprintf(console.err, "vantor capture: the show could not run offscreen\n");
        return 1;
    }
    return 0;
}
