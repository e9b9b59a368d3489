// vantor play: the show in a window for the people who make it, with the clock
// in their hands: start at any moment, pause, step, jump, reload the data.
//
//   vantor play [--seek T] [--fps N] [--scale N | --fullscreen] [--paused] [--loop]
//               [--gl driver|es2] [--shots DIR]

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ShowCommands.h"
#include "ShowPlayer.h"
#include "parts/ShowParts.h"
#include "platform/Window.h"
#include "runtime/DataFolder.h"
#include "runtime/GlBackend.h"
#include "runtime/Timeline.h"
#include "vantor/cli/GlOption.h"
#include "vantor/cli/ShowTime.h"
#include "vantor/image/PictureInput.h"

namespace {

constexpr OptionSpec kPlayOptions[] = {
    TextOption("--seek", "T",
               "start at show time T (seconds or M:SS, e.g. 150, 27.35 or 2:30); the frames "
               "before run unseen"),
    NumberOption("--fps", "N", 1, 1000,
                 "fix the frame rate of the motion, %r (default: free-running)"),
    NumberOption("--scale", "N", 1, 8, "draw the 640 x 480 frame natively N times larger, %r"),
    FlagOption("--fullscreen", "fill the desktop at its own resolution, the frame centred"),
    FlagOption("--paused", "start paused on the first frame"),
    FlagOption("--loop", "start again at the end of the show"),
    kGlOption,
    TextOption("--shots", "DIR",
               "the folder S saves frames into (default: where vantor was started)",
               Completion::Directory),
};
constexpr const OptionSpec& kSeek = OptionNamed(kPlayOptions, "--seek");
constexpr const OptionSpec& kFps = OptionNamed(kPlayOptions, "--fps");
constexpr const OptionSpec& kScale = OptionNamed(kPlayOptions, "--scale");
constexpr const OptionSpec& kFullscreen = OptionNamed(kPlayOptions, "--fullscreen");
constexpr const OptionSpec& kPaused = OptionNamed(kPlayOptions, "--paused");
constexpr const OptionSpec& kLoop = OptionNamed(kPlayOptions, "--loop");
constexpr const OptionSpec& kShots = OptionNamed(kPlayOptions, "--shots");

// The backend is kept beside the player's settings because it goes to ChooseGlBackend, not to
// PlayShowInWindow.
struct Options {
    PlayerSettings player;
    GlBackend gl = GlBackend::Driver;
};

// The moment sought is the first frame at or after it, at the rate the frames
// before it run, as capture's --at takes it: the show's last frame (the first
// past 161 s) is the latest there is.
bool SeekWithinTheShow(const PlayerSettings& player, const std::string& value,
                       std::string& problem) {
    // Without a fixed rate the show runs free, and the frames before the moment sought are counted
    // at 60 a second.
    const long rate = player.fps > 0 ? player.fps : 60;
    // The time is units / scale seconds, and adding scale - 1 before dividing rounds up to a whole
    // frame. With units 2735 and scale 100 (27.35 s) at 25 fps, (68375 + 99) / 100 gives frame
    // 684, shown at 27.36 s; rounding down would give 683, before the moment asked for.
    const i64 frame = (player.seek.units * rate + player.seek.scale - 1) / player.seek.scale;
    const int last = LastShowFrame(rate);
    // Frames are compared, not seconds, so a time just past 161 s still passes when it rounds up
    // to the last frame.
    if (frame <= last) {
        return true;
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  " lies past the end of the show (its last frame at %ld fps is %d, t = %.4f s)",
                  rate, last, FrameShowTime(last, rate));
    problem = "--seek " + value + text;
    return false;
}

// Stops at the first wrong option with its text in problem, leaving options partly filled; the
// caller must not use them after false.
bool ReadOptions(const Arguments& arguments, Options& options, std::string& problem) {
    PlayerSettings& player = options.player;
    if (arguments.Has(kSeek)) {
        const std::string value = arguments.Value(kSeek);
        // Only the form of the time is checked here. Whether it lies within the show depends on
        // the frame rate, which is not read yet.
        if (!ParseShowTime(value, player.seek)) {
            problem = std::string("--seek wants ") + kShowTimeForms + ", not '" + value + "'";
            return false;
        }
    }
    if (!ReadWholeNumber(arguments, kFps, &player.fps)) {
        problem = "--fps wants a whole number of frames per second " + BoundsOf(kFps);
        return false;
    }
    // This must follow the reading of --fps, as the number of the last frame changes with the
    // rate.
    if (arguments.Has(kSeek) && !SeekWithinTheShow(player, arguments.Value(kSeek), problem)) {
        return false;
    }
    long scale = 1;
    if (!ReadWholeNumber(arguments, kScale, &scale)) {
        problem = "--scale wants a whole number " + BoundsOf(kScale);
        return false;
    }
    // The option's bounds of 1 to 8 make the narrowing from long harmless.
    player.scale = static_cast<int>(scale);
    player.fullscreen = arguments.Has(kFullscreen);
    // The test is whether --scale was given, not its value, so even --scale 1 is refused beside
    // --fullscreen.
    if (player.fullscreen && arguments.Has(kScale)) {
        problem = "--fullscreen chooses its own scale; leave out --scale";
        return false;
    }
    player.paused = arguments.Has(kPaused);
    player.loop = arguments.Has(kLoop);
    std::string gl;
    if (!ReadWord(arguments, kGlOption, &gl, &problem)) {
        return false;
    }
    // Without --gl the word stays empty and the backend keeps its default, GlBackend::Driver.
    if (!gl.empty()) {
        ParseGlBackend(gl.c_str(), &options.gl);
    }
    player.shotsDir = arguments.Value(kShots, ".");
    // The default is the current folder, so an empty name here can only come from an empty value
    // given to --shots.
    if (player.shotsDir.empty()) {
        problem = "--shots wants a folder";
        return false;
    }
    return true;
}

} // namespace

const CommandSpec kPlayCommand = {
    "play",
    "[--seek T] [--fps N] [--scale N | --fullscreen] [--paused] [--loop] [--gl driver|es2] "
    "[--shots DIR]",
    "play the show in a window: seek, pause, step, jump and reload the data",
    kPlayOptions,
    {},
    "Keys: Space pauses and resumes (the music too); Right steps one frame while paused;\n"
    "Shift+Left and Shift+Right jump 5 s back and forward; Home starts again; R rebuilds\n"
    "the show from the data files as they are now and returns to the same moment; S saves\n"
    "the frame on screen as DIR/frame_at_T.png; F12 toggles the frame-rate readout; Esc\n"
    "quits. The title shows the show time, the part and whether it is paused.\n"
    "The frames before a moment run on a virtual clock without being drawn (at N frames a\n"
    "second, or 60 when free-running), so what the parts count per frame arrives as in the\n"
    "show; a jump back runs the show again from 0. Exit 0 at the end, on Esc or when the\n"
    "window is closed, 1 with no display or no window, 2 on wrong arguments.\n",
};

// Wrong arguments end with 2; an unusable folder for the frames or no display ends with 1 before
// the player starts. A missing data folder is only reported, and the show is still played. After
// that the exit code is the player's own.
int RunPlayCommand(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kPlayCommand, argc - 1, argv + 1, console, &arguments);
    // Zero or more is a finished run's exit code; a negative value means there are arguments to go
    // on with.
    if (early >= 0) {
        return early;
    }
    Options options;
    std::string problem;
    if (!ReadOptions(arguments, options, problem)) {
        return WrongArgument(kPlayCommand, console, problem);
    }
    // Frames are saved where they were asked for, wherever the show's data is.
    char absolute[PATH_MAX];
    struct stat shots {};
    // The folder is made absolute before UseShowDataFolder is called, so it names the same place
    // even if the working directory changes later. stat runs only on a path that realpath
    // resolved.
    const bool found = realpath(options.player.shotsDir.c_str(), absolute) != nullptr &&
                       stat(absolute, &shots) == 0;
    // Making a file in a folder takes both write and search permission, hence W_OK with X_OK. The
    // order of the tests matters: absolute is read by access only once found is true.
    if (!found || !S_ISDIR(shots.st_mode) || access(absolute, W_OK | X_OK) != 0) {
        std::fprintf(console.err, "vantor play: cannot save frames into '%s': %s\n",
                     options.player.shotsDir.c_str(),
                     found && !S_ISDIR(shots.st_mode) ? "it is not a folder"
                                                      : std::strerror(errno));
        return 1;
    }
    options.player.shotsDir = absolute;
    if (!platform::HasDisplay()) {
        std::fprintf(
            console.err,
            "vantor play: no display to show on (is DISPLAY set to a running X server?)\n");
        return 1;
    }
    std::string dataFolder;
    // The pictures are checked only when a data folder was found; otherwise the one message about
    // the folder stands for them all.
    if (UseShowDataFolder(&dataFolder) == DataFolder::Missing) {
        std::fprintf(console.err, "vantor play: %s\n", MissingDataMessage().c_str());
    } else {
        // Said once here, not at every build of the show.
        for (const std::string& line : ShowPictureProblems()) {
            std::fprintf(console.err, "vantor play: %s\n", line.c_str());
        }
    }
    // ReadOptions leaves this unset, as it comes from no option; it must be in place before the
    // player starts, which gets the show's parts through it.
    options.player.makePart = MakeShowPart;
    // The backend has to be chosen before the player starts. It is set back to Driver afterwards,
    // so that the choice does not outlast this command.
    ChooseGlBackend(options.gl);
    const int exitCode = PlayShowInWindow(options.player, console);
    ChooseGlBackend(GlBackend::Driver);
    // The platform's message is read before QuitPlatform shuts the platform down. A failure for
    // which the platform has no message adds no line here.
    if (exitCode != 0 && platform::LastFailure()[0] != '\0') {
        std::fprintf(console.err, "vantor play: %s\n", platform::LastFailure());
    }
    platform::QuitPlatform();
    return exitCode;
}
