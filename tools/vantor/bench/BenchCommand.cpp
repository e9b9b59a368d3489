// vantor bench: the figures the show is held to. `textures` times the stored
// texture scripts, `show` the parts' Init and frames played offscreen, `capture`
// a whole capture run as a child process; `all` (or plain `vantor bench`) takes
// every figure and holds them against the goals. A table on standard output, or
// with --json one JSON object.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchCapture.h"
#include "BenchCommands.h"
#include "BenchReport.h"
#include "BenchShow.h"
#include "BenchTextures.h"
#include "runtime/DataFolder.h"

namespace {

// The default named in an option's text is only text. The 20 here comes from Options::repeat, and
// those of the options below from ShowBenchSettings, so text and value must be changed together.
constexpr OptionSpec kRepeatOption = NumberOption(
    "--repeat", "N", 1, 100000, "runs of each script after one warm-up, %r (default 20)");
constexpr OptionSpec kJsonOption = FlagOption("--json", "one JSON object instead of the table");
constexpr OptionSpec kFpsOption =
    NumberOption("--fps", "N", 1, 1000, "frames a second of the virtual clock, %r (default 60)");
constexpr OptionSpec kFramesOption =
    NumberOption("--frames", "N", 1, 100000,
                 "frames measured in the middle of each part's slot, %r (default 300)");
constexpr OptionSpec kScaleOption = NumberOption(
    "--scale", "N", 1, 4, "draw the 640 x 480 frame with N x N pixels per unit, %r (default 1)");

constexpr OptionSpec kTexturesOptions[] = {kRepeatOption, kJsonOption};
constexpr OptionSpec kShowOptions[] = {
    kScaleOption,
    kFpsOption,
    kFramesOption,
    kJsonOption,
};
constexpr OptionSpec kCaptureOptions[] = {kFpsOption, kJsonOption};
// --scale is left out because BenchAllCommand sets the second show run to scale 2 itself.
constexpr OptionSpec kAllOptions[] = {kRepeatOption, kFpsOption, kFramesOption, kJsonOption};

} // namespace

const CommandSpec kBenchTexturesCommand = {
    "bench textures",
    "[--repeat N] [--json]",
    "time each stored texture script and all ten together (generation only, no GL)",
    kTexturesOptions,
    {},
};

const CommandSpec kBenchShowCommand = {
    "bench show",
    "[--scale N] [--fps N] [--frames N] [--json]",
    "time the parts' Init (the precalc) and each part's frames offscreen; peak memory",
    kShowOptions,
    {},
    "The show plays from its start on a virtual clock; N frames in the middle of each\n"
    "part's slot are drawn and finished (glFinish) one by one and timed; the frames\n"
    "before and between them run on the state keeper. fps is the span's frames\n"
    "over their wall time, draw ms the share inside the part's Render, worst ms the\n"
    "longest frame, run ms the mean of the part's frames that only ran. Then the\n"
    "seek: the show played to 150 s drawing only that frame, once with the frames\n"
    "before on the state keeper, once drawn behind a 1 x 1 scissor box as before the\n"
    "keeper; its time and a kept and a boxed frame's cost per part. Set\n"
    "LP_NUM_THREADS (and taskset) for the figures on fewer cores.\n",
};

const CommandSpec kBenchCaptureCommand = {
    "bench capture",
    "[--fps N] [--json]",
    "time a whole capture of the show (vantor capture as a child) and its peak memory",
    kCaptureOptions,
    {},
    "Runs 'vantor capture --fps N --video TMP/show.mp4' (the frames and the song, in the\n"
    "jobs capture chooses) into a scratch folder that is removed afterwards. The peak\n"
    "memory is that of the capture's largest process.\n",
};

const CommandSpec kBenchAllCommand = {
    "bench all",
    "[--repeat N] [--fps N] [--frames N] [--json]",
    "every figure (textures, the show at scale 1 and 2, a capture) and the goals; also plain "
    "'vantor bench'",
    kAllOptions,
    {},
};

namespace {

// An option a bench command may lack (each takes only some of the counts): then
// the count stays as it is.
bool ReadCount(const Arguments& arguments, const OptionSpec& option, int* value,
               std::string* problem) {
    // Starts from the present value, so the default survives when nothing is read. The number is
    // read as a long and narrowed afterwards; the highest bound declared above is 100000, which
    // fits an int.
    long number = *value;
    // On failure *value is left untouched and problem holds a whole sentence for WrongArgument,
    // with the bounds taken from the option itself.
    if (!ReadWholeNumber(arguments, option, &number)) {
        *problem = std::string(option.name) + " wants a whole number " + BoundsOf(option) +
                   ", not '" + arguments.Value(option) + "'";
        return false;
    }
    *value = int(number);
    return true;
}

// One set of settings for the four bench commands. show.fps is also the frame rate of the capture,
// which has no settings of its own here.
struct Options {
    int repeat = 20;
    ShowBenchSettings show;
    bool json = false;
};

// Parses a bench command's line; returns -1 to run, otherwise the exit code.
int ReadOptions(const CommandSpec& spec, int argc, char** argv, const Console& console,
                Options* options) {
    Arguments arguments;
    // argv[0] is the word that led here and is skipped. For "vantor bench --fps 30" that word is
    // "bench", and reading starts at --fps.
    const int early = ReadCommandLine(spec, argc - 1, argv + 1, console, &arguments);
    // Zero or more means the line is already dealt with and is the exit code, so 0 ends the
    // command too. The bench commands test the result of ReadOptions in the same way.
    if (early >= 0) {
        return early;
    }
    std::string problem;
    // The four counts are tried for each command, whatever options it takes. The first wrong one
    // stops the chain, so problem describes that one.
    if (!ReadCount(arguments, kRepeatOption, &options->repeat, &problem) ||
        !ReadCount(arguments, kScaleOption, &options->show.scale, &problem) ||
        !ReadCount(arguments, kFpsOption, &options->show.fps, &problem) ||
        !ReadCount(arguments, kFramesOption, &options->show.frames, &problem)) {
        return WrongArgument(spec, console, problem);
    }
    options->json = arguments.Has(kJsonOption);
    return -1;
}

// The show's figures are only the show's with its data.
bool FindShowData(const Console& console) {
    std::string folder;
    // Anything but Missing will do. The folder's path is not needed here, only the call and its
    // result.
    if (UseShowDataFolder(&folder) != DataFolder::Missing) {
        return true;
    }
    std::fprintf(console.err, "vantor bench: no data/ folder with the show's files in %s\n",
                 DataFoldersLookedIn().c_str());
    return false;
}

// Progress goes to the error stream, so standard output holds nothing but figures. With --json it
// is left out altogether.
void Announce(const Console& console, const Options& options, const char* what) {
    if (!options.json) {
        std::fprintf(console.err, "vantor bench: %s...\n", what);
    }
}

// Hides from the commands whether they print tables or JSON. Tables go out as each part is added,
// while JSON gathers in line and appears only in Finish. The order is construction, Heading, Add
// for each part, Goals if wanted, then Finish; without Finish the JSON object is neither closed
// nor printed.
class Report {
public:
    // machine and line are ready here because their initialisers run before the constructor's
    // body. The object opened here is closed in Finish.
    Report(const Console& console, bool json) : console(console), json(json) {
        if (json) {
            line.BeginObject();
            line.Key("machine");
            WriteMachine(line, machine);
        }
    }
    // Takes both writers for one type of figures and calls the one that fits the mode. key is used
    // only in JSON, so "showScale2" never shows in the table.
    template <typename Figures>
    void Add(const char* key, const Figures& figures, void (*print)(std::FILE*, const Figures&),
             void (*write)(JsonLine&, const Figures&)) {
        if (json) {
            line.Key(key);
            write(line, figures);
        } else {
            print(console.out, figures);
            std::fputc('\n', console.out);
            // Sends the part out before the next measurement starts; otherwise output to a pipe or
            // file could sit in the buffer for the length of that run.
            std::fflush(console.out);
        }
    }
    // Does nothing with --json, as the constructor has already written the machine there.
    void Heading() {
        if (!json) {
            PrintMachine(console.out, machine);
            std::fputc('\n', console.out);
        }
    }
    void Goals(const GoalFigures& figures) {
        if (json) {
            line.Key("goals");
            WriteGoals(line, machine, figures);
        } else {
            PrintGoals(console.out, machine, figures);
        }
    }
    void Finish() {
        if (json) {
            line.EndObject();
            std::fprintf(console.out, "%s\n", line.Text().c_str());
        }
    }

private:
    // Held by reference, so the console must outlive the report. The commands keep their Report as
    // a local and get the console from their caller.
    const Console& console;
    bool json;
    Machine machine = Machine::ThisOne();
    JsonLine line;
};

int BenchTexturesCommand(int argc, char** argv, const Console& console) {
    Options options;
    const int early = ReadOptions(kBenchTexturesCommand, argc, argv, console, &options);
    if (early >= 0) {
        return early;
    }
    Report report(console, options.json);
    const TextureFigures figures = BenchTextures(options.repeat);
    // The table skips Add, which would put an empty line after it, and no Heading is printed
    // either. JSON needs Add for its "textures" key.
    if (options.json) {
        report.Add("textures", figures, PrintTextures, WriteTextures);
    } else {
        PrintTextures(console.out, figures); // the table alone, as it always was
    }
    report.Finish();
    return 0;
}

int BenchShowCommand(int argc, char** argv, const Console& console) {
    Options options;
    const int early = ReadOptions(kBenchShowCommand, argc, argv, console, &options);
    if (early >= 0) {
        return early;
    }
    // Checked before the report is made, so without the data nothing is printed on standard output
    // and no JSON object is begun.
    if (!FindShowData(console)) {
        return 1;
    }
    Report report(console, options.json);
    report.Heading();
    const ShowFigures show = BenchShow(options.show);
    report.Add("show", show, PrintShow, WriteShow);
    report.Finish();
    // The figures are reported even when the run failed. Whatever exit code the run gave, the
    // command itself returns only 0 or 1.
    return show.exitCode == 0 ? 0 : 1;
}

int BenchCaptureCommand(int argc, char** argv, const Console& console) {
    Options options;
    const int early = ReadOptions(kBenchCaptureCommand, argc, argv, console, &options);
    if (early >= 0) {
        return early;
    }
    Report report(console, options.json);
    report.Heading();
    const CaptureFigures capture = BenchCapture(options.show.fps, console);
    report.Add("capture", capture, PrintCapture, WriteCapture);
    report.Finish();
    // exitCode starts at -1 in CaptureFigures, so a capture that never started also gives 1 here.
    return capture.exitCode == 0 ? 0 : 1;
}

int BenchAllCommand(int argc, char** argv, const Console& console) {
    Options options;
    const int early = ReadOptions(kBenchAllCommand, argc, argv, console, &options);
    if (early >= 0) {
        return early;
    }
    // One check at the start covers the whole sequence, so missing data is reported before time
    // goes into the texture scripts.
    if (!FindShowData(console)) {
        return 1;
    }
    Report report(console, options.json);
    report.Heading();
    Announce(console, options, "the texture scripts");
    const TextureFigures textures = BenchTextures(options.repeat);
    report.Add("textures", textures, PrintTextures, WriteTextures);

    // The capture goes first, while this process is small (BenchCapture.h).
    Announce(console, options, "a whole capture");
    const CaptureFigures capture = BenchCapture(options.show.fps, console);
    report.Add("capture", capture, PrintCapture, WriteCapture);

    Announce(console, options, "the show at 640 x 480");
    const ShowFigures show = BenchShow(options.show);
    report.Add("show", show, PrintShow, WriteShow);

    Announce(console, options, "the show at scale 2");
    // A copy, so the frame rate and frame count given on the command line hold for both runs and
    // only the scale and the seek differ.
    ShowBenchSettings scaled = options.show;
    scaled.scale = 2;
    scaled.seekTo = 0; // the seek is the same at any scale but for its one frame
    const ShowFigures showScaled = BenchShow(scaled);
    report.Add("showScale2", showScaled, PrintShow, WriteShow);

    // The goals are held against the first show run and the capture; the run at scale 2 is only
    // reported. Both are passed by address, so they must still be alive here.
    report.Goals({&show, &capture});
    report.Finish();
    // A failed run does not stop the later ones; it only turns the final exit code into 1. The
    // texture figures have no part in it.
    const bool ran = show.exitCode == 0 && showScaled.exitCode == 0 && capture.exitCode == 0;
    return ran ? 0 : 1;
}

} // namespace

namespace {

// Pairs each spec with the function that runs it. Both the running of subcommands and the list of
// specs start from this table, so a new bench command needs its row here.
constexpr Subcommand kSubcommands[] = {
    {&kBenchAllCommand, BenchAllCommand},
    {&kBenchTexturesCommand, BenchTexturesCommand},
    {&kBenchShowCommand, BenchShowCommand},
    {&kBenchCaptureCommand, BenchCaptureCommand},
};
constexpr auto kSpecs = SpecsOf(kSubcommands);

} // namespace

// The span only points at kSpecs, which lasts as long as the program, so callers may keep it.
std::span<const CommandSpec* const> BenchCommandSpecs() {
    return kSpecs;
}

int RunBenchCommand(int argc, char** argv, const Console& console) {
    // Plain `vantor bench`, with or without options, takes every figure.
    if (argc < 2 || (argv[1][0] == '-' && std::strcmp(argv[1], "--help") != 0 &&
                     std::strcmp(argv[1], "-h") != 0)) {
        return BenchAllCommand(argc, argv, console);
    }
    return RunGroup("bench", kSubcommands, argc, argv, console);
}
