// vantor texture watch: renders a script file into a picture, and again
// whenever the file changes.

#include "TextureWatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TextureCommands.h"
#include "texture/Texture.h"
#include "vantor/cli/OutputChecks.h"

namespace {

// Editors often write a file in more than one go; a change is rendered once the
// folder has been quiet this long.
constexpr int kSettleMilliseconds = 40;

// There is no --stored, as a stored script has no file to watch, and no --format, so the ending of
// OUT alone decides. --hex has its own entry because here it names a file; ReadScriptSource still
// finds it, since it matches options by their text.
constexpr OptionSpec kWatchOptions[] = {
    TextOption("--script", "FILE", "a file of script bytes, length word first", Completion::File),
    TextOption("--asm", "FILE", "a file of the text disasm prints (see vantor texture asm)",
               Completion::File),
    TextOption("--hex", "FILE", "a file of hex pairs, as render's --hex takes them",
               Completion::File),
    kLayerOption,
    TextOption("-o", "OUT", "the picture: .png, .tga or .raw (any case)", Completion::File),
    kNoBudgetOption,
    FlagOption("--quiet", "print no line for each picture written, and no warnings"),
};
constexpr const OptionSpec& kOut = OptionNamed(kWatchOptions, "-o");
constexpr const OptionSpec& kQuiet = OptionNamed(kWatchOptions, "--quiet");

// While it lives, the signals of set are delivered (as their default action, an
// end at once) in the middle of whatever runs.
class LetThrough {
public:
    // A signal that was already pending is delivered during this call, so a Ctrl-C held back
    // earlier can end the process right here. A null set leaves the mask alone.
    explicit LetThrough(const sigset_t* set) : set(set) {
        if (set != nullptr) {
            pthread_sigmask(SIG_UNBLOCK, set, nullptr);
        }
    }
    // Blocks the set outright instead of restoring an earlier mask, so the caller must have had
    // these signals blocked before.
    ~LetThrough() {
        if (set != nullptr) {
            pthread_sigmask(SIG_BLOCK, set, nullptr);
        }
    }
    // A copy would block the signals again when it died, while the first object was still meant to
    // let them through.
    LetThrough(const LetThrough&) = delete;
    LetThrough& operator=(const LetThrough&) = delete;

private:
    // Not owned: the set must outlive this object, as the destructor reads it again.
    const sigset_t* set;
};

// The file's script run in generator; false, with the reason printed, when it
// gave no picture.
bool RunScript(const WatchSettings& settings, const Console& console, TextureGenerator& generator) {
    const ScriptSource source = {settings.form, settings.script};
    std::vector<u8> bytes;
    std::string problem;
    if (LoadScript(source, bytes, problem) != Loaded::Yes) {
        Fail(kTextureWatchCommand, console, problem);
        return false;
    }
    // Only meaningful after LoadScript said Yes, which guarantees the count cannot wrap. Extra
    // bytes earn a warning and the script still runs.
    if (const std::size_t trailing = TrailingBytes(bytes)) {
        Warn(kTextureWatchCommand, console, settings.quiet,
             std::to_string(trailing) + " bytes after the end the length word gives are not read");
    }
    problem = RunScriptForLayer(bytes.data(), settings.budget, settings.layer, generator);
    if (!problem.empty()) {
        Fail(kTextureWatchCommand, console, problem);
        return false;
    }
    return true;
}

// One render of the file; false, with the reason printed, when it gave no picture.
bool RenderOnce(const WatchSettings& settings, const Console& console) {
    // Declared outside the block below because the picture is read from it after the signals are
    // held again.
    TextureGenerator generator;
    {
        // Covers loading and running only. The block closes before WriteLayerPicture, so a signal
        // that arrives during the write waits until the file is done.
        const LetThrough stoppable(settings.stopRender);
        if (!RunScript(settings, console, generator)) {
            return false;
        }
    }
    const TextureLayer& picture = generator.layers[settings.layer];
    std::string problem;
    if (!WriteLayerPicture(settings.out, OutputFormatOf(settings.out),
                           generator.output[settings.layer], picture.width, picture.height,
                           console.out, problem)) {
        Fail(kTextureWatchCommand, console, problem);
        return false;
    }
    if (!settings.quiet) {
        std::fprintf(console.out, "wrote %s (layer %d, %d x %d)\n", settings.out.c_str(),
                     settings.layer, picture.width, picture.height);
    }
    return true;
}

// None covers events about other files in the folder as well as no events at all.
enum class Change { None, Script, FolderGone };

// Reads the events waiting on the inotify descriptor: did the script change?
Change ReadEvents(int inotify, const std::string& name) {
    // Aligned because the bytes are read in place as inotify_event records.
    alignas(inotify_event) char buffer[8192];
    Change change = Change::None;
    for (;;) {
        const ssize_t got = read(inotify, buffer, sizeof buffer);
        if (got <= 0) {
            return change;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // After any of these the watch no longer follows the folder at this path, so the rest
            // of the queue is dropped. IN_IGNORED arrives without being asked for, when the kernel
            // removes the watch.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                return Change::FolderGone;
            }
            // Only events about an entry in the folder carry a name, and len is 0 without one. The
            // comparison stops at the first NUL, so the padding behind the name does no harm.
            if (event->len > 0 && name == event->name &&
                (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))) {
                change = Change::Script;
            }
            // Records vary in size and len includes the padding: a 16-byte header with len 16 puts
            // the next record 32 bytes on.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace

int WatchTexture(const WatchSettings& settings, const Console& console, int stop,
                 const std::function<void(bool written)>& handled) {
    // Splits the path into the folder to watch and the name to look for: "fx/a.bin" gives "fx" and
    // "a.bin", "/a.bin" gives "/" and "a.bin", and plain "a.bin" gives "." and "a.bin".
    const std::size_t slash = settings.script.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : settings.script.substr(0, slash);
    const std::string name =
        slash == std::string::npos ? settings.script : settings.script.substr(slash + 1);
    // The watch is in place before the first render, so a save made during that render is queued
    // and picked up by the loop.
    const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0 || inotify_add_watch(inotify, folder.c_str(),
                                         IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF |
                                             IN_MOVE_SELF | IN_ONLYDIR) < 0) {
        // Saved at once, since close may overwrite errno.
        const int error = errno;
        if (inotify >= 0) {
            close(inotify);
        }
        return Fail(kTextureWatchCommand, console,
                    "cannot watch '" + folder + "': " + std::strerror(error));
    }
    // Flushes both streams after each attempt, so the lines show up promptly even when output goes
    // to a pipe. A failed render is reported to handled and does not end the loop.
    auto attempt = [&] {
        const bool written = RenderOnce(settings, console);
        std::fflush(console.out);
        std::fflush(console.err);
        if (handled) {
            handled(written);
        }
    };
    attempt();
    int exit = 0;
    for (;;) {
        // poll skips a negative descriptor and leaves its revents at 0, so a stop of -1 simply
        // never fires.
        pollfd fds[2] = {{inotify, POLLIN, 0}, {stop, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            exit = Fail(kTextureWatchCommand, console,
                        std::string("cannot wait for changes: ") + std::strerror(errno));
            break;
        }
        // Looked at before the folder's events, so a stop wins over a change that arrived with it.
        // exit is still 0 here.
        if (fds[1].revents != 0) {
            break;
        }
        Change change = ReadEvents(inotify, name);
        // Let a burst of writes end before the file is read.
        while (change != Change::FolderGone) {
            pollfd settle = {inotify, POLLIN, 0};
            // Any event in the folder, even for another file, starts the wait afresh. Events at 0,
            // 30 and 60 ms lead to one render at about 100 ms.
            if (poll(&settle, 1, kSettleMilliseconds) <= 0) {
                break;
            }
            const Change more = ReadEvents(inotify, name);
            // A later batch without the script must not erase a change already seen; FolderGone
            // does replace it and ends the loop.
            change = more == Change::None ? change : more;
        }
        if (change == Change::FolderGone) {
            exit = Fail(kTextureWatchCommand, console,
                        "the folder '" + folder + "' is gone; nothing to watch");
            break;
        }
        if (change == Change::Script) {
            attempt();
        }
    }
    close(inotify);
    return exit;
}

const CommandSpec kTextureWatchCommand = {
    "texture watch",
    "(--script FILE | --asm FILE | --hex FILE) [--layer N] [--no-budget] [--quiet] -o OUT",
    "render a texture script file into a picture again whenever the file changes",
    kWatchOptions,
    {},
    "Runs until interrupted (Ctrl-C). The folder of FILE is watched, so editors that save\n"
    "by writing a new file and renaming it over the old one are followed. A script that\n"
    "cannot be read or run gets its one-line error and the last good picture stays.\n",
};

// Fills WatchSettings from the arguments, refuses what could not work before the loop starts, and
// routes the stop signals into a descriptor for WatchTexture. If a signal ended the watch, it is
// raised again at the end.
int RunTextureWatch(int argc, char** argv, const Console& console) {
    const CommandSpec& spec = kTextureWatchCommand;
    Arguments arguments;
    const int early = ReadCommandLine(spec, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    WatchSettings settings;
    ScriptSource source;
    std::string problem;
    // The true makes --hex a file name, giving the HexFile kind that RenderOnce reads anew each
    // time.
    if (!ReadScriptSource(spec, arguments, true, source, problem) ||
        !ReadLayer(arguments, settings.layer, problem)) {
        return WrongArgument(spec, console, problem);
    }
    settings.form = source.kind;
    settings.script = source.value;
    settings.out = arguments.Value(kOut);
    settings.quiet = arguments.Has(kQuiet);
    settings.budget = BudgetOf(arguments);
    if (!arguments.Has(kOut)) {
        return WrongArgument(spec, console, "say where the picture goes with -o OUT");
    }
    if (IsStandardOutput(settings.out) || settings.script == "-") {
        return WrongArgument(spec, console, "watch writes a file again and again: give file names");
    }
    // Settled once here, because RenderOnce takes the format from the ending at every write.
    if (OutputFormatOf(settings.out) == OutputFormat::Unknown) {
        return WrongArgument(spec, console,
                             "'" + settings.out + "' must end in .png, .tga or .raw");
    }
    if (const std::string own = OwnInputProblem(settings.script, settings.out); !own.empty()) {
        return Fail(spec, console, own);
    }
    // A file missing at the start is most likely a mistake in its name.
    if (access(settings.script.c_str(), R_OK) != 0) {
        const int error = errno;
        std::vector<u8> bytes;
        // Catches hex digits typed where a file name belongs: with --hex 0A1B no such file is
        // found, but the text parses to two bytes, so the message adds the hint. ParseHexBytes may
        // overwrite problem, which is not used after this.
        const bool looksLikeBytes = source.kind == ScriptSource::HexFile &&
                                    ParseHexBytes(settings.script, bytes, problem) &&
                                    !bytes.empty();
        return Fail(spec, console,
                    "cannot read '" + settings.script + "': " + std::strerror(error) +
                        (looksLikeBytes ? " (watch --hex takes a file of hex pairs)" : ""));
    }
    // Ctrl-C and the like end the watch through a descriptor, so that it returns.
    sigset_t signals, previous;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    // Has to come before the descriptor is read: a signal that is not blocked takes its usual
    // action and never reaches signalfd. previous keeps the caller's mask for the end.
    sigprocmask(SIG_BLOCK, &signals, &previous);
    const int stop = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    // A render is ended at once by the signal itself: nothing is being written then.
    settings.stopRender = &signals;
    const int exit = WatchTexture(settings, console, stop);
    int ended = 0;
    if (stop >= 0) {
        signalfd_siginfo taken;
        // Takes every waiting signal, so none is left to strike when the mask is restored, and
        // keeps the number of the first. The descriptor is non-blocking, so the loop ends when it
        // is empty.
        while (read(stop, &taken, sizeof taken) == ssize_t(sizeof taken)) {
            ended = ended != 0 ? ended : int(taken.ssi_signo);
        }
        close(stop);
    }
    // Stays 0 when the loop ended on its own, for instance because the folder went away; then only
    // the mask is restored and the loop's code returned.
    if (ended != 0) {
        // Ended by the signal, as a render is, so that the shell sees it
        // interrupted (exit status 130 for Ctrl-C).
        std::fflush(nullptr);
        // The default action is set while the signal is still blocked, and the mask is opened
        // before raise so that the signal acts at once. If the caller's own mask blocks it, it
        // stays pending and the function returns normally.
        signal(ended, SIG_DFL);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        raise(ended);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return exit;
}
