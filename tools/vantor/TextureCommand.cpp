// vantor texture: runs, lists and reads texture scripts without any GL.
//
//   vantor texture render (--stored NAME | --script FILE | --hex "HEX BYTES") [--layer N] -o OUT
//   vantor texture list
//   vantor texture disasm (--stored NAME | --script FILE | --hex "HEX BYTES")

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "OutputChecks.h"
#include "TextureOutput.h"
#include "TextureSource.h"
#include "texture/OpcodeTable.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

// Usage prints this to the error stream after a mistake, while --help prints the same text to
// standard output and exits with 0.
constexpr const char* kUsage =
    "usage: vantor texture render (--stored NAME | --script FILE | --hex \"HEX BYTES\") "
    "[--layer N] -o OUT\n"
    "       vantor texture list\n"
    "       vantor texture disasm (--stored NAME | --script FILE | --hex \"HEX BYTES\")\n";

// Prints the problem, if there is one, then the usage, and returns 2 so that a caller can end with
// "return Usage(...)". Exit code 2 stands for a wrong command line; 1 is kept for a script or file
// that fails.
int Usage(const Console& console, const char* problem) {
    if (problem != nullptr) {
        std::fprintf(console.err, "vantor texture: %s\n", problem);
    }
    std::fputs(kUsage, console.err);
    return 2;
}

// Shared by Render and Disasm, so a script that fails to run and one that fails to decode give the
// same message form and the same exit code 1.
int ReportScriptError(const Console& console, const ScriptError& error) {
    std::fprintf(console.err, "vantor texture: byte %u: %s\n", error.offset, error.message);
    return 1;
}

// ParseOptions relies on these starting values: a source kind of None and an empty out mean "not
// given yet", and layer 0 is what render writes without --layer.
struct Options {
    ScriptSource source;
    int layer = 0;
    std::string out;
};

// Reads the options after the action; false (with a message printed) on misuse.
bool ParseOptions(const Console& console, int argc, char** argv, bool wantsOutput,
                  Options& options) {
    // argv[0] is "texture" and argv[1] the action, so the options start at index 2. An option with
    // a value moves i on by one itself, and the loop then steps past the value.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--stored" || arg == "--script" || arg == "--hex") {
            if (!hasValue) {
                Usage(console, (arg + " needs a value").c_str());
                return false;
            }
            // The kind doubles as the mark that a source was already given, so a second one is
            // refused even if it repeats the first.
            if (options.source.kind != ScriptSource::None) {
                Usage(console, "give one of --stored, --script and --hex");
                return false;
            }
            options.source.kind = arg == "--stored"   ? ScriptSource::Stored
                                  : arg == "--script" ? ScriptSource::File
                                                      : ScriptSource::Hex;
            options.source.value = argv[++i];
        } else if (wantsOutput && arg == "--layer") {
            if (!hasValue) {
                Usage(console, "--layer needs a value");
                return false;
            }
            const std::string value = argv[++i];
            // Only a single digit passes, so "", "-1", "+1" and "01" are all refused. Render uses
            // the result as an array index with no further check, so this test is what keeps it
            // within 0..kMaxLayerIndex.
            if (value.size() != 1 || value[0] < '0' || value[0] > '0' + kMaxLayerIndex) {
                std::fprintf(console.err, "vantor texture: --layer '%s' is not one of 0..%d\n",
                             value.c_str(), kMaxLayerIndex);
                return false;
            }
            options.layer = value[0] - '0';
        } else if (wantsOutput && arg == "-o") {
            if (!hasValue) {
                Usage(console, "-o needs a file name");
                return false;
            }
            options.out = argv[++i];
        } else {
            Usage(console, ("unknown option '" + arg + "'").c_str());
            return false;
        }
    }
    if (options.source.kind == ScriptSource::None) {
        Usage(console, "give one of --stored, --script and --hex");
        return false;
    }
    // An empty name counts as missing too, so -o "" ends here.
    if (wantsOutput && options.out.empty()) {
        Usage(console, "-o OUT is missing");
        return false;
    }
    return true;
}

// The script the options name, holding at least the bytes its length word
// promises; false, with the problem printed, otherwise.
bool LoadWholeScript(const Console& console, const ScriptSource& source, std::vector<u8>& bytes) {
    std::string problem;
    if (!LoadScript(source, bytes, problem)) {
        std::fprintf(console.err, "vantor texture: %s\n", problem.c_str());
        return false;
    }
    // LoadScript has made sure of at least 4 bytes, so the subtraction cannot wrap round. With 10
    // bytes in hand a length of 6 passes and 7 is refused; bytes beyond the promised length are
    // allowed.
    if (ScriptLength(bytes.data()) > bytes.size() - 4) {
        std::fprintf(console.err,
                     "vantor texture: byte 0: the length word promises %u bytes, the script "
                     "holds %zu\n",
                     ScriptLength(bytes.data()), bytes.size() - 4);
        return false;
    }
    return true;
}

int Render(const Console& console, int argc, char** argv) {
    Options options;
    if (!ParseOptions(console, argc, argv, true, options)) {
        return 2;
    }
    // The format is settled before the script is loaded and run, so a wrong ending is reported
    // without doing that work.
    const OutputFormat format = OutputFormatOf(options.out);
    if (format == OutputFormat::Unknown) {
        std::fprintf(console.err, "vantor texture: '%s' must end in .png, .tga or .raw\n",
                     options.out.c_str());
        return 2;
    }
    // Only a script file can be the same file as the output; a stored name or hex digits name no
    // file.
    if (options.source.kind == ScriptSource::File &&
        RefusesToOverwriteInput(console, "vantor texture", options.source.value, options.out)) {
        return 1;
    }
    std::vector<u8> bytes;
    if (!LoadWholeScript(console, options.source, bytes)) {
        return 1;
    }
    TextureGenerator generator;
    // SetScript gets a pointer and no size, so the check of the length word in LoadWholeScript has
    // to come first. bytes stays alive and unchanged until Render returns.
    generator.SetScript(bytes.data());
    generator.Run();
    // Run returns nothing that is looked at here; a failure shows in generator.error, which must
    // be read before the layers are used.
    if (generator.error.failed) {
        return ReportScriptError(console, generator.error);
    }
    const TextureLayer& layer = generator.layers[options.layer];
    // A script may run without error and still leave the chosen layer empty. Stopping here also
    // means that WriteLayerPicture gets a width and height above zero.
    if (layer.width <= 0 || layer.height <= 0) {
        std::fprintf(console.err, "vantor texture: layer %d holds no picture after the script\n",
                     options.layer);
        return 1;
    }
    std::string problem;
    if (!WriteLayerPicture(options.out, format, generator.output[options.layer], layer.width,
                           layer.height, &problem)) {
        std::fprintf(console.err, "vantor texture: cannot write '%s': %s\n", options.out.c_str(),
                     problem.c_str());
        return 1;
    }
    return 0;
}

// Counts the operations of a trusted script by decoding it from the table.
int OperationCount(const u8* script) {
    // Offsets count from the start of the length word, so the operations lie in 4..end-1. A length
    // of 0 gives end 4 and a count of 0.
    const u32 end = ScriptLength(script) + 4;
    int count = 0;
    DecodedOperation op;
    ScriptError error;
    for (u32 at = 4; at < end && DecodeOperation(script, end, at, nullptr, op, error);
         at += op.length) {
        ++count;
    }
    return count;
}

int List(const Console& console) {
    for (const StoredScript& stored : kStoredScripts) {
        const int operations = OperationCount(stored.bytes);
        std::fprintf(console.out, "%-26s length %5u  %d operation%s\n", stored.name,
                     ScriptLength(stored.bytes), operations, operations == 1 ? "" : "s");
    }
    return 0;
}

// Prints one line for each operation, with its offset from the start of the script. The first
// operation is therefore at 4, and bytes after end are not shown.
int Disasm(const Console& console, int argc, char** argv) {
    Options options;
    if (!ParseOptions(console, argc, argv, false, options)) {
        return 2;
    }
    std::vector<u8> bytes;
    if (!LoadWholeScript(console, options.source, bytes)) {
        return 1;
    }
    const u32 length = ScriptLength(bytes.data());
    const u32 end = length + 4;
    std::fprintf(console.out, "length %u\n", length);
    DecodedOperation op;
    ScriptError error;
    char line[1024];
    for (u32 at = 4; at < end; at += op.length) {
        if (!DecodeOperation(bytes.data(), end, at, nullptr, op, error)) {
            // The lines decoded so far are pushed out before the error is written to the other
            // stream, so they come first when both go to the same terminal.
            std::fflush(console.out);
            return ReportScriptError(console, error);
        }
        FormatOperation(op, line, sizeof line);
        std::fprintf(console.out, "%6u  %s\n", at, line);
    }
    return 0;
}

} // namespace

// Expects argv[0] to be the command's own name and argv[1] the action. Without an action it prints
// the bare usage and returns 2.
int RunTextureCommand(int argc, char** argv, const Console& console) {
    if (argc < 2) {
        return Usage(console, nullptr);
    }
    const std::string action = argv[1];
    if (action == "render") {
        return Render(console, argc, argv);
    }
    if (action == "list") {
        return argc == 2 ? List(console) : Usage(console, "list takes no options");
    }
    if (action == "disasm") {
        return Disasm(console, argc, argv);
    }
    if (action == "--help" || action == "-h") {
        std::fputs(kUsage, console.out);
        return 0;
    }
    return Usage(console, ("unknown action '" + action + "'").c_str());
}
