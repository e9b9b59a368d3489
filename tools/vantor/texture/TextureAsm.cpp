// vantor texture asm: the text disasm prints, edited or written by hand, back
// into a file of script bytes.

#include <string>
#include <vector>

#include "TextureAssembler.h"
#include "TextureCommands.h"
#include "texture/ScriptReview.h"
#include "vantor/cli/OutputChecks.h"

namespace {

// Text far beyond the largest script's (a 512 x 512 bitmap is 512 rows of 512).
constexpr std::size_t kMaxTextBytes = std::size_t(64) << 20;

constexpr OptionSpec kAsmOptions[] = {
    TextOption("-o", "OUT", "the file of script bytes to write; - for standard output",
               Completion::File),
    kQuietOption,
};
constexpr const OptionSpec& kOut = OptionNamed(kAsmOptions, "-o");
const OperandSpec kAsmOperands[] = {{"IN.txt", Completion::File}};

std::string Where(const std::string& in, const AsmProblem& problem) {
    return in + ":" + std::to_string(problem.line) +
           (problem.column > 0 ? ":" + std::to_string(problem.column) : std::string());
}

} // namespace

const CommandSpec kTextureAsmCommand = {
    "texture asm",
    "IN.txt [--quiet] -o OUT",
    "write the script that a text of operations (as disasm prints them) describes",
    kAsmOptions,
    kAsmOperands,
    "IN.txt holds one operation per line as disasm prints them, its operands in the order\n"
    "and with the labels that vantor texture ops lists, for example\n"
    "    Checker -> layer 0, all channels, 64 x 64, cells 4 x 4, colour A #FFFFFF, colour B "
    "#000000\n"
    "    Blur -> layer 0, channels red, green, passes 3\n"
    "The offsets in front and the length line are optional and not read; a Bitmap's bits\n"
    "follow its line as rows of # and . (disasm --bits prints them). IN.txt - reads standard\n"
    "input. A mistake gets IN.txt:LINE:COLUMN and what was expected (exit 1), and nothing is\n"
    "written; so does an operation render would refuse.\n",
};

// Reads, assembles and reviews the whole text in memory and calls WriteBytesTo last, so a mistake
// in the text ends the command before a byte of the script goes out. Warnings do not change the
// exit status.
int RunTextureAsm(int argc, char** argv, const Console& console) {
    const CommandSpec& spec = kTextureAsmCommand;
    Arguments arguments;
    // A result of 0 or more is an exit status to hand back at once; a negative one means there is
    // a command to carry out.
    const int early = ReadCommandLine(spec, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    if (!arguments.Has(kOut)) {
        return WrongArgument(spec, console, "say where the script goes with -o OUT");
    }
    const std::string in = arguments.Operands()[0];
    const std::string out = arguments.Value(kOut);
    const bool quiet = arguments.Has(kQuietOption);
    std::string problem;
    if (RefuseTerminal(out, console, problem)) {
        return WrongArgument(spec, console, problem);
    }
    // Settled before the input is read. The string is the message itself, and an empty one means
    // go on.
    if (const std::string own = OwnInputProblem(in, out); !own.empty()) {
        return Fail(spec, console, own);
    }
    std::string text;
    if (!ReadWholeFile(in, kMaxTextBytes, text, problem)) {
        return Fail(spec, console, problem);
    }
    Assembly assembly;
    AsmProblem error;
    if (!AssembleScript(text, assembly, error)) {
        return Fail(spec, console, Where(in, error) + ": " + error.message);
    }
    for (const AsmProblem& warning : assembly.warnings) {
        Warn(spec, console, quiet, Where(in, warning) + ": " + warning.message);
    }
    ScriptError overrun;
    // AssembleScript has already walked this script for its limits, so the question left is
    // whether its work passes the budget. That earns a warning only: the script is still written
    // below.
    if (ReviewScript(assembly.script.data(), WorkBudget(), overrun) == Review::OverBudget) {
        // The operation's index gives its line.
        ScriptWalk walk(assembly.script.data());
        DecodedOperation op;
        ScriptError ignored;
        std::size_t index = 0;
        // Counts the operations that start before the overrun. With operations at bytes 4, 17 and
        // 20 and the overrun at 20, the loop stops with index 2, and lines[2] is the third
        // operation's line, because assembly.lines has one entry per operation in script order.
        while (walk.Next(op, ignored) && op.offset < overrun.offset) {
            ++index;
        }
        Warn(spec, console, quiet,
             in + ":" + std::to_string(assembly.lines[index]) + ": " + overrun.message +
                 "; render refuses the script without --no-budget");
    }
    if (!WriteBytesTo(out, assembly.script, console.out, problem)) {
        return Fail(spec, console, problem);
    }
    return 0;
}
