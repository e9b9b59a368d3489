// vantor texture: runs, reads and writes texture scripts without any GL. The
// subcommands are in Texture*.cpp; they are listed here, in kSubcommands.

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "TextureCommands.h"
#include "texture/ScriptReview.h"
#include "texture/Texture.h"
#include "vantor/cli/OutputChecks.h"

namespace {

// Pairs each command's description with the function that runs it. RunTextureCommand picks from
// this table and kSpecs is made from it, so a new subcommand is added here and nowhere else in
// this list.
constexpr Subcommand kSubcommands[] = {
    {&kTextureRenderCommand, RunTextureRender}, {&kTextureWatchCommand, RunTextureWatch},
    {&kTextureListCommand, RunTextureList},     {&kTextureOpsCommand, RunTextureOps},
    {&kTextureDisasmCommand, RunTextureDisasm}, {&kTextureAsmCommand, RunTextureAsm},
    {&kTextureExportCommand, RunTextureExport},
};
constexpr auto kSpecs = SpecsOf(kSubcommands);

} // namespace

// The span points into kSpecs, which lasts as long as the program, so callers may keep it.
std::span<const CommandSpec* const> TextureCommandSpecs() {
    return kSpecs;
}

// Written out by hand, so it has to be kept in step with kMaxLayerIndex, which is what ReadLayer
// tests against.
std::string LayerWords() {
    return "0 1 2 3 4 5";
}

int RunTextureCommand(int argc, char** argv, const Console& console) {
    return RunGroup("texture", kSubcommands, argc, argv, console);
}

// Always returns 1, so that a command can print its message and end with the exit status in a
// single return.
int Fail(const CommandSpec& spec, const Console& console, const std::string& message) {
    std::fprintf(console.err, "vantor %s: %s\n", spec.path, message.c_str());
    return 1;
}

void Warn(const CommandSpec& spec, const Console& console, bool quiet, const std::string& message) {
    if (!quiet) {
        std::fprintf(console.err, "vantor %s: warning: %s\n", spec.path, message.c_str());
    }
}

bool ReadLayer(const Arguments& arguments, int& layer, std::string& problem) {
    layer = 0;
    if (!arguments.Has(kLayerOption)) {
        return true;
    }
    const std::string value = arguments.Value(kLayerOption);
    // Takes exactly one character, so '03', '+3' and an empty value are refused. This works as
    // long as kMaxLayerIndex is a single digit. Without the option the layer is 0.
    if (value.size() != 1 || value[0] < '0' || value[0] > '0' + kMaxLayerIndex) {
        problem = "--layer '" + value + "' is not one of 0.." + std::to_string(kMaxLayerIndex);
        return false;
    }
    layer = value[0] - '0';
    return true;
}

std::string FormatWords() {
    return "png tga raw";
}

bool ReadOutputFormat(const Arguments& arguments, const std::string& out, OutputFormat& format,
                      std::string& problem) {
    // The ending is looked up even when --format is given, so that a contradiction such as
    // --format tga with a.png is refused. A name with an unknown ending passes with --format,
    // which then decides alone.
    const OutputFormat ending = OutputFormatOf(out);
    if (arguments.Has(kFormatOption)) {
        const std::string name = arguments.Value(kFormatOption);
        format = OutputFormatNamed(name);
        if (format == OutputFormat::Unknown) {
            problem = "--format '" + name + "' is not png, tga or raw";
            return false;
        }
        if (ending != OutputFormat::Unknown && ending != format) {
            problem = "--format " + name + " does not agree with the ending of '" + out + "'";
            return false;
        }
        return true;
    }
    // Standard output has no ending to go by, so it gets PNG unless --format says otherwise.
    format = IsStandardOutput(out) ? OutputFormat::Png : ending;
    if (format == OutputFormat::Unknown) {
        problem = "'" + out + "' must end in .png, .tga or .raw (or give --format)";
        return false;
    }
    return true;
}

// True means refuse, with the reason in problem; otherwise problem is left empty.
bool RefuseTerminal(const std::string& out, const Console& console, std::string& problem) {
    problem = TerminalOutputProblem(console, out);
    return !problem.empty();
}

// Returns -1 when bytes holds the script and the command should go on, otherwise the exit status,
// with the message already printed.
int LoadNamedScript(const CommandSpec& spec, const Arguments& arguments, const Console& console,
                    bool hexNamesAFile, bool quiet, std::vector<u8>& bytes) {
    ScriptSource source;
    std::string problem;
    if (!ReadScriptSource(spec, arguments, hexNamesAFile, source, problem)) {
        return WrongArgument(spec, console, problem);
    }
    switch (LoadScript(source, bytes, problem)) {
    case Loaded::Yes:
        break;
    case Loaded::WrongArgument:
        return WrongArgument(spec, console, problem);
    case Loaded::Failed:
        return Fail(spec, console, problem);
    }
    // Surplus bytes are only warned about and stay in bytes. The length word leaves out its own
    // four bytes, hence the + 4: a length of 16 ends the script after byte 20.
    if (const std::size_t trailing = TrailingBytes(bytes)) {
        Warn(spec, console, quiet,
             std::to_string(trailing) + " byte" + (trailing == 1 ? "" : "s") + " after byte " +
                 std::to_string(ScriptLength(bytes.data()) + 4) +
                 ", where the length word ends the script, are not part of it");
    }
    return -1;
}

double BudgetOf(const Arguments& arguments) {
    // No finite amount of work exceeds infinity, so --no-budget needs no special case in the
    // review.
    return arguments.Has(kNoBudgetOption) ? std::numeric_limits<double>::infinity() : WorkBudget();
}

std::string ScriptProblem(const ScriptError& error, bool overBudget) {
    return "byte " + std::to_string(error.offset) + ": " + error.message +
           (overBudget ? "; --no-budget runs it anyway" : "");
}

// Returns an empty string on success, with the pictures left in generator.layers, otherwise the
// problem. The review comes first, so a script it refuses never reaches the generator.
std::string RunScriptForLayer(const u8* script, double budget, int layer,
                              TextureGenerator& generator) {
    ScriptError error;
    const Review review = ReviewScript(script, budget, error);
    if (review != Review::Runs) {
        return ScriptProblem(error, review == Review::OverBudget);
    }
    generator.SetScript(script);
    generator.Run();
    if (generator.error.failed) {
        return ScriptProblem(generator.error, false);
    }
    const TextureLayer& picture = generator.layers[layer];
    // A script can run without a fault and still never draw on the layer asked for, so the size is
    // tested before a caller uses the picture.
    if (picture.width <= 0 || picture.height <= 0) {
        return "layer " + std::to_string(layer) + " holds no picture after the script";
    }
    return "";
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character, so the tests use its unsigned value.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x80) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}
